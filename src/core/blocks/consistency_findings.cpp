// The consistency findings of the error check: where a data block would carry something other than
// what the pages show. Each rule reads the cells as the block builders do (blocks/page_fields.h,
// block_bytes.h), so a finding names exactly the bytes that would be sent.
#include <algorithm>
#include <optional>

#include "base/qzsr.h"
#include "base/subr.h"
#include "pages/configuration.h"
#include "pages/page_titles.h"
#include "blocks/block_bytes.h"
#include "blocks/error_check.h"
#include "blocks/page_fields.h"

namespace orvel::blocks {

namespace {

constexpr std::size_t pallet_name_chars = 7;
constexpr std::size_t pallet_names_length = 128;
constexpr int pallet_entries = 16;
constexpr int pallet_ref_rows = 128;
constexpr int insert_count = 16;
constexpr int trim_max = 254;

/// How a block turns a Ref cell into its 16 bits.
enum class ref_rule {
    /// The I/O map: the number, with the top bit for an "A:" prefix (aval).
    port,
    /// The pallet: the plain number, 0 outside 16 bits; "A:" reads as no number.
    plain,
};

/// A location, channel and reference of a page's rows, and the rows of it a block carries.
struct ref_columns {
    int page;
    int location_col;
    bool output;
    int sent_rows;
    ref_rule rule;
    check_kind kind;
    const char* block;
};

// clang-format off
constexpr ref_columns ref_sets[] = {
    {pg_main_out, col_location,           true,  64,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_alt_out,  col_location,           true,  64,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_mini,     col_location,           true,  12,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_cue_out,  col_location,           true,  10,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_talk_out, col_location,           true,  2,   ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_meters,   col_location,           true,  12,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_dmix,     col_location,           true,  10,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_main_in,  col_location,           false, 64,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_alt_in,   col_location,           false, 64,  ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_pallet,   col_pallet_in_location, false, pallet_ref_rows, ref_rule::plain, check_kind::pallet_ref, "pallet block"},
    {pg_cue_in,   col_location,           false, 6,   ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_talk_in,  col_location,           false, 6,   ref_rule::port,  check_kind::ref,        "I/O map"},
    {pg_inserts,  col_location,           false, insert_count, ref_rule::port, check_kind::insert_ref, "I/O map"},
    {pg_inserts,  col_send_location,      true,  insert_count, ref_rule::port, check_kind::insert_ref, "I/O map"},
};
// clang-format on

/// Rows of the speaker pages whose Insert cell the I/O map carries.
int insert_rows(int page) {
    return page == pg_main_out ? 32 : page == pg_alt_out ? 20 : 12;
}

/// Rows of the speaker pages whose trim the trims block carries.
int trim_rows(int page) {
    return page == pg_mini ? 12 : 65;
}

/// Whether an Insert cell reads "N: NAME" for insert n named `name`, as the insert pop-up writes it.
/// The name part counts without its edge spaces: the pop-up writes "1: " for an insert without a name,
/// and a saved row gives it back as "1:".
bool names_insert(std::string_view text, int n, std::string_view name) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    return subr::trim_view(text.substr(0, colon)) == subr::str(n) &&
           subr::trim_view(text.substr(colon + 1)) == subr::trim_view(name);
}

std::string quoted(std::string_view text) {
    std::string q = "'";
    q += text;
    q += '\'';
    return q;
}

class finder {
public:
    explicit finder(const configuration& c) : c_(c), map_(c.ports()) {}

    std::vector<check_line> run() {
        for (const auto& set : ref_sets)
            refs(set);
        for (int page : {pg_main_out, pg_alt_out, pg_mini}) {
            inserts(page);
            page_trims(page);
        }
        pallet_names();
        list_trims();
        a2d();
        // Page by page and row by row; within a row, in the order found. The port map comes last.
        auto order = [](const check_line& l) { return l.page == port_map_page ? tab_count : l.page; };
        std::stable_sort(out_.begin(), out_.end(), [&](const check_line& a, const check_line& b) {
            if (order(a) != order(b)) return order(a) < order(b);
            return a.row < b.row;
        });
        return std::move(out_);
    }

private:
    /// "Main Out row 13 x1: " + what.
    void add(check_kind kind, int page, int row, std::string_view name, const std::string& what) {
        check_line line{kind, page, row, std::string(name), {}};
        std::string text = page_caption(line);
        text += " row ";
        text += subr::str(row + 1);
        if (!name.empty()) {
            text += ' ';
            text += name;
        }
        text += ": ";
        text += what;
        line.text = std::move(text);
        out_.push_back(std::move(line));
    }

    /// A row's name: its Name, or on the pallet the channel name of a continuation row.
    static std::string_view row_name(const zor_lb& g, int row) {
        std::string_view name = g.cell_view(row, col_name);
        if (name.empty() && g.page() == pg_pallet && g.column_count() > col_pallet_chan_name)
            name = g.cell_view(row, col_pallet_chan_name);
        return name;
    }

    /// The entry of a port in a destination pop-up, as init_names makes it.
    std::string entry(int port, bool output) const {
        std::string name = map_.cell(port, output ? port_map::col_out_name : port_map::col_in_name);
        if (name.empty()) name = map_.cell(port, port_map::col_port);
        if (output && map_.cell_check(port, port_map::col_d2a)) name = "A:" + name;
        return name;
    }

    /// The entry without the analogue mark.
    std::string plain_entry(int port, bool output) const {
        std::string name = entry(port, output);
        if (subr::iequals(std::string_view(name).substr(0, 2), "A:")) name.erase(0, 2);
        return name;
    }

    /// The 16 bits a block sends for a Ref cell.
    static unsigned sent_value(std::string_view ref, ref_rule rule) {
        if (rule == ref_rule::port) {
            const std::string w = aval(ref);
            return static_cast<unsigned>(static_cast<unsigned char>(w[0])) << 8 |
                   static_cast<unsigned char>(w[1]);
        }
        const auto n = subr::ival(ref);
        return n >= 0 && n <= 0xFFFF ? static_cast<unsigned>(n) : 0;
    }

    /// The port channel a reference number is under the port map, as "Madi Coax 7" (the channel as
    /// the row would show it); empty when it is no channel of any port.
    std::string channel_of(unsigned number, bool output) const {
        for (int port = 0; port < map_.row_count(); ++port) {
            const long long channel = static_cast<long long>(number) - port_map::base(port);
            if (channel < 1) continue;
            if (map_.Check_ref(port, channel) != static_cast<std::int32_t>(number)) continue;
            return plain_entry(port, output) + " " + subr::str(channel + map_.offset(port));
        }
        return {};
    }

    /// The value a row's location and channel stand for on `port`, or nothing when the port has no
    /// such channel.
    std::optional<unsigned> expected(int port, bool output, std::string_view chan, ref_rule rule) const {
        if (chan.empty()) return std::nullopt;
        const long long channel = static_cast<long long>(subr::ival(chan)) - map_.offset(port);
        if (channel < 1) return std::nullopt;
        const std::int32_t ref = map_.Check_ref(port, channel);
        if (ref < 1 || ref > 0x7FFF) return std::nullopt;
        auto value = static_cast<unsigned>(ref);
        if (rule == ref_rule::port && output && map_.cell_check(port, port_map::col_d2a)) value += 0x8000;
        return value;
    }

    void refs(const ref_columns& set) {
        const zor_lb& g = c_.zorlb(set.page);
        const int loc_col = set.location_col;
        if (g.column_count() <= loc_col + 2) return;
        const std::string heading = g.heading(loc_col + 2);
        for (int r = 0; r < g.row_count(); ++r) {
            const std::string_view loc = g.cell_view(r, loc_col);
            const std::string_view chan = g.cell_view(r, loc_col + 1);
            const std::string_view ref = g.cell_view(r, loc_col + 2);
            // A row that shows no location says nothing the port map could check.
            if (loc.empty() && (ref.empty() || r < set.sent_rows)) continue;
            if (r >= set.sent_rows) {
                if (!ref.empty())
                    add(set.kind, set.page, r, row_name(g, r),
                        heading + " " + std::string(ref) + " is not sent: the " + set.block +
                            " carries rows 1 to " + subr::str(set.sent_rows));
                continue;
            }
            const unsigned sent = ref.empty() ? 0 : sent_value(ref, set.rule);
            std::string says = std::string(loc);
            if (!chan.empty()) says += " " + std::string(chan);

            // Only a location the port map names can be checked; a name no port has (any more) says
            // nothing of the channel.
            bool named = false;
            bool matches = false;
            for (int port = 0; port < map_.row_count() && !matches; ++port) {
                if (entry(port, set.output) != loc) continue;
                named = true;
                const auto want = expected(port, set.output, chan, set.rule);
                matches = want && *want == sent;
            }
            if (!named || matches) continue;

            std::string what;
            if (ref.empty()) {
                what = heading + " is empty, so no port is sent";
            } else if (sent == 0) {
                what = heading + " " + std::string(ref) + " is sent as no port";
            } else {
                const bool analogue = set.rule == ref_rule::port && (sent & 0x8000) != 0;
                const std::string channel =
                    channel_of(sent & (set.rule == ref_rule::port ? 0x7FFF : 0xFFFF), set.output);
                what = heading + " " + std::string(ref) + " is " +
                       (channel.empty() ? std::string("no channel of the port map")
                                        : (analogue ? "A:" : "") + channel);
            }
            what += ", the row says " + says;
            add(set.kind, set.page, r, row_name(g, r), what);
        }
    }

    void inserts(int page) {
        const zor_lb& g = c_.zorlb(page);
        if (g.column_count() <= col_insert) return;
        const zor_lb& ins = c_.zorlb(pg_inserts);
        for (int r = 0; r < g.row_count(); ++r) {
            const std::string_view text = g.cell_view(r, col_insert);
            if (text.empty()) continue;
            const std::string shown = "Insert " + quoted(text);
            if (r >= insert_rows(page)) {
                add(check_kind::insert, page, r, row_name(g, r),
                    shown + " is not sent: the I/O map carries the inserts of rows 1 to " +
                        subr::str(insert_rows(page)));
                continue;
            }
            std::string t(text);
            const int n = static_cast<unsigned char>(byte(subr::ival(qzsr::splitcolon(t))));
            if (n == 0) {
                add(check_kind::insert, page, r, row_name(g, r), shown + " is sent as no insert");
                continue;
            }
            const std::string sends = shown + " sends insert " + subr::str(n);
            if (n > insert_count || n > ins.row_count()) {
                add(check_kind::insert, page, r, row_name(g, r),
                    sends + ", which the I/O map does not route (it carries inserts 1 to " +
                        subr::str(insert_count) + ")");
                continue;
            }
            const std::string_view name = ins.cell_view(n - 1, col_name);
            if (!names_insert(text, n, name)) {
                add(check_kind::insert, page, r, row_name(g, r),
                    sends + ", which the inserts page names " + quoted(name));
            } else if (ins.column_count() > col_send_ref && ins.cell_view(n - 1, col_send_ref).empty()) {
                add(check_kind::insert, page, r, row_name(g, r), sends + ", which has no Out Ref");
            }
        }
    }

    /// The trim of a cell, if the trims block cannot carry it: what it is sent as.
    static std::optional<int> odd_trim(std::string_view text) {
        if (text.empty()) return std::nullopt;
        const bool whole =
            std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (whole && subr::ival(text) <= trim_max) return std::nullopt;
        return subr::low_byte(text);
    }

    static std::string trim_what(const std::string& heading, std::string_view text, int sent) {
        std::string what = heading + " " + std::string(text) + " is sent as " + subr::str(sent);
        if (sent == 255) what += ", which the unit takes for no trim";
        return what;
    }

    void page_trims(int page) {
        const zor_lb& g = c_.zorlb(page);
        if (g.column_count() <= col_trim) return;
        const std::string heading = g.heading(col_trim);
        for (int r = 0; r < g.row_count(); ++r) {
            const std::string_view text = g.cell_view(r, col_trim);
            if (text.empty()) continue;
            if (r >= trim_rows(page)) {
                add(check_kind::trim, page, r, row_name(g, r),
                    heading + " " + std::string(text) + " is not sent: the trims block carries rows 1 to " +
                        subr::str(trim_rows(page)));
            } else if (auto sent = odd_trim(text)) {
                add(check_kind::trim, page, r, row_name(g, r), trim_what(heading, text, *sent));
            }
        }
    }

    void list_trims() {
        const trim_listbox& t = c_.lb_trim();
        const int rows = std::min(t.row_count(), static_cast<int>(trim_listbox::trim_count));
        for (int r = 0; r < rows; ++r) {
            const std::string text = t.cell(r, trim_listbox::trim_column);
            if (auto sent = odd_trim(text))
                add(check_kind::trim, subr::t_trim, r, t.cell(r, trim_listbox::name_column),
                    trim_what(t.heading(trim_listbox::trim_column), text, *sent));
        }
    }

    void pallet_names() {
        const zor_lb& g = c_.zorlb(pg_pallet);
        if (g.column_count() <= col_pallet_fmt) return;
        std::size_t at = 0;
        int entries = 0;
        for (int r = 0; r < g.row_count(); ++r) {
            if (g.cell_view(r, col_pallet_fmt).empty()) continue;
            const std::string_view name = g.cell_view(r, col_pallet_name);
            if (++entries > pallet_entries) {
                add(check_kind::pallet_name, pg_pallet, r, name,
                    "entry " + subr::str(entries) + " is left out: the pallet block carries " +
                        subr::str(pallet_entries) + " entries");
                continue;
            }
            const std::string sent = name_entry(name, whole_name);
            const std::size_t chars = sent.size() - 1;
            if (chars > pallet_name_chars)
                add(check_kind::pallet_name, pg_pallet, r, name,
                    "name " + quoted(name) + " has " + subr::str(static_cast<long long>(chars)) +
                        " characters, more than the 7 the unit shows");
            // Characters without a Latin-1 byte go as "?".
            if (std::count(sent.begin(), sent.end(), '?') > std::count(name.begin(), name.end(), '?'))
                add(check_kind::pallet_name, pg_pallet, r, name,
                    "name " + quoted(name) + " has characters the pallet block sends as '?'");
            if (at >= pallet_names_length) {
                add(check_kind::pallet_name, pg_pallet, r, name,
                    "name " + quoted(name) +
                        " lies beyond the 128 bytes of the pallet block's names: the unit "
                        "never receives it");
            } else if (at + sent.size() > pallet_names_length) {
                add(check_kind::pallet_name, pg_pallet, r, name,
                    "name " + quoted(name) +
                        " runs past the 128 bytes of the pallet block's names: the unit "
                        "gets only its first " +
                        subr::str(static_cast<long long>(pallet_names_length - at)) + " bytes");
            }
            at += sent.size();
        }
    }

    void a2d() {
        if (map_.row_count() == 0) return;
        const int sent = map_.last_a2d_row();
        for (int r = 0; r < map_.row_count(); ++r) {
            if (r == sent || !map_.cell_check(r, port_map::col_a2d)) continue;
            add(check_kind::a2d, port_map_page, r, map_.cell(r, port_map::col_port),
                "A2D is checked, but the pallet block carries only the last A2D module, " +
                    map_.cell(sent, port_map::col_port));
        }
    }

    const configuration& c_;
    const port_map& map_;
    std::vector<check_line> out_;
};

} // namespace

std::string page_caption(const check_line& line) {
    if (line.page == port_map_page) return "Port map";
    if (line.page < 0 || line.page >= tab_count) return {};
    return tab_captions[static_cast<std::size_t>(line.page)];
}

std::vector<check_line> consistency_findings(const configuration& c) {
    return finder(c).run();
}

} // namespace orvel::blocks
