#pragma once
// The error check of a configuration, whole: what the editor's "Error List" holds, what `orvelctl
// check` prints and what the report's error table lists. First the clash lines of the output pages
// (pages/clash_sweep.h), exactly as they always were; then the consistency findings: the places where
// a data block would carry to the unit something other than what the pages show (a Ref that is not the
// location and channel of its row, a trim the trims block cannot hold, a pallet name the unit does not
// get whole, ...). The blocks themselves are built unchanged: the findings only say so.
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orvel {
class configuration;
} // namespace orvel

namespace orvel::blocks {

/// What a line of the check is about.
enum class check_kind {
    /// A router output used twice (the clash lines).
    clash,
    /// A page row's Ref is not its Location and Chan No. under the port map, or is not sent as shown.
    ref,
    /// The same for the In Ref of a pallet row.
    pallet_ref,
    /// The same for the In Ref or Out Ref of an insert.
    insert_ref,
    /// An Insert cell of a speaker row that does not send the insert it names.
    insert,
    /// A trim the trims block cannot carry.
    trim,
    /// A pallet name the unit does not get whole, or at all.
    pallet_name,
    /// An A2D box the pallet block does not carry: only the last checked module is sent.
    a2d,
};

/// The kind as scripts see it: "clash", "ref", "pallet_ref", "insert_ref", "insert", "trim",
/// "pallet_name", "a2d".
const char* kind_name(check_kind kind);

/// The blocks a finding changes: a question comes before any of them is sent with findings.
enum class data_block { io_map, names, pallet, trims };
/// The block a kind of finding is about; clashes concern no block.
bool concerns(check_kind kind, data_block block);

/// Where a finding's row is: the page (tab index, 0 to 14 with the trim list at 14), or this for a
/// row of the port map.
inline constexpr int port_map_page = -1;

/// One line of the check. A clash line's page and row are those of the row it starts with (the row
/// walked when it was found); its name is empty.
struct check_line {
    check_kind kind = check_kind::clash;
    int page = -1;
    /// Row in its page or list, counted from 0.
    int row = -1;
    /// The row's name as the text gives it (may be empty).
    std::string name;
    /// The whole line: "Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8".
    std::string text;
};

using check_sink = std::function<void(const check_line& line)>;

struct check_count {
    std::size_t clashes = 0;
    std::size_t findings = 0;
    std::size_t total() const { return clashes + findings; }
};

/// The error check: every clash line, in the order of the sweep, then every finding, in page and row
/// order (the port map last). The first `max_lines` lines go to `each` (which may be empty, to count
/// only); the rest are counted, and clash lines past the limit are not even built. This is the one
/// check behind the editor's error list, the grid's marks, `orvelctl check` and the report.
check_count error_check(const configuration& c, const check_sink& each,
                        std::size_t max_lines = std::numeric_limits<std::size_t>::max());

/// The consistency findings alone, in the order error_check gives them.
std::vector<check_line> consistency_findings(const configuration& c);

/// The caption of a line's page as a finding's text starts with it: a tab caption or "Port map"; for
/// a clash line, the tab caption of the page of the row it starts with.
std::string page_caption(const check_line& line);

/// The findings that concern one block, in check order.
std::vector<check_line> block_findings(const configuration& c, data_block block);

/// The findings as the question before a send lists them: one a line, the first `listed`, then
/// "and N more".
std::string findings_list(const std::vector<check_line>& findings, std::size_t listed = 8);

} // namespace orvel::blocks
