#pragma once
// The error check over the output pages, in one pass: the lines are those that walking every page
// with getnextref and asking the compared pages with Check_clash would raise, in the same order, but
// each page's named rows are indexed by reference first, so the cost grows with the rows plus the
// lines produced instead of with the square of the rows. The same walk gives the clashes by row
// (clash_marks), so a row marked in the grid and a line of the error list always agree.
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace orvel {

class zor_lb;

/// Receives one line of the error check.
using clash_line_sink = std::function<void(const std::string& line)>;

/// One row of the swept pages: the page's place in the swept span (its page index) and the row.
struct page_row {
    int page = 0;
    int row = 0;
    friend bool operator==(const page_row&, const page_row&) = default;
};

/// Receives one line of the error check and the walked row it starts with.
using clash_place_sink = std::function<void(const std::string& line, page_row walked)>;

/// Sweeps `pages`, the output pages in page order starting at page 0 (normally pages 0 to 7). Each
/// named row with a reference on page i is compared with every page j from 0 on (from the first cue
/// page on when page i is a speaker page), i itself included, never with itself. The first `max_lines`
/// lines go to `sink`; the rest are only counted, not built. Returns the number of lines in all.
/// The pages' error cursors are neither read nor moved.
std::size_t clash_sweep(std::span<const zor_lb* const> pages, const clash_line_sink& sink,
                        std::size_t max_lines = std::numeric_limits<std::size_t>::max());

/// The same, each line with its walked row.
std::size_t clash_sweep(std::span<const zor_lb* const> pages, const clash_place_sink& sink,
                        std::size_t max_lines = std::numeric_limits<std::size_t>::max());

/// The error check's clashes by row. Row (p, r) clashes with (q, s) exactly when the check has a line
/// "<p's row r> and <q's row s> Connected to same ..."; the relation is symmetric, since a speaker
/// page is never compared with a speaker page in either direction. Reading it moves no error cursor
/// and changes no page.
class clash_marks {
public:
    /// Rows kept per row; past them the rows are only counted, so that a file whose rows all share
    /// one reference still costs time and memory in proportion to its rows.
    static constexpr std::size_t kept_per_row = 8;

    clash_marks() = default;
    /// Sweeps `pages` as clash_sweep does.
    explicit clash_marks(std::span<const zor_lb* const> pages);

    /// The row clashes with at least one other.
    bool marked(int page, int row) const { return count(page, row) > 0; }
    /// How many rows it clashes with, as many as its lines in the check.
    std::size_t count(int page, int row) const;
    /// The first kept_per_row of them, in the order of the check's lines.
    std::span<const page_row> others(int page, int row) const;
    /// Page `page` has the same marks in both.
    bool same_page(const clash_marks& other, int page) const;

private:
    struct row_marks {
        std::vector<page_row> others;
        std::size_t count = 0;
        friend bool operator==(const row_marks&, const row_marks&) = default;
    };
    const row_marks* find(int page, int row) const;

    /// Per swept page, one entry per row up to its last marked row.
    std::vector<std::vector<row_marks>> pages_;
};

/// The tip of a row in the grid: "Also used by <page name> row <n> (<row name>)" for each row it
/// clashes with, one a line, rows counted from 1 from the top of their page, then "and <k> more"
/// when the check names more rows than are kept. Empty for a row without a mark. `page_names`
/// names the swept pages in order.
std::string clash_tip(const clash_marks& marks, std::span<const zor_lb* const> pages,
                      std::span<const char* const> page_names, int page, int row);

} // namespace orvel
