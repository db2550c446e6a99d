#include "report/report_model.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pages/configuration.h"
#include "pages/page_titles.h"
#include "formats/downmix.h"
#include "formats/surround_formats.h"
#include "blocks/error_check.h"

namespace orvel::report {

namespace {

std::string number(long long n) {
    return std::to_string(n);
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text.erase(text.find_last_not_of(' ') + 1);
    return text.substr(first);
}

std::string format_name(int format) {
    if (format < 0) return "none";
    if (format < formats::format_count) return formats::format_caption(format);
    return number(format);
}

bool flag_column(const zor_lb& g, int col) {
    return g.speaker_page() && col >= first_flag_column && col <= last_flag_column;
}

/// A cell as the report shows it: check boxes as "X" or nothing.
std::string cell_text(const zor_lb& g, int r, int c) {
    if (g.cell_type_at(r, c) == cell_type::check_box) return g.cell_check(r, c) ? "X" : "";
    return g.cell(r, c);
}

/// The speaker flags of a row as one cell: the headings of the marked columns.
std::string flags_text(const zor_lb& g, int r) {
    std::string text;
    for (int c = first_flag_column; c <= last_flag_column && c < g.column_count(); ++c) {
        if (!g.cell_check(r, c)) continue;
        if (!text.empty()) text += ' ';
        text += g.heading(c);
    }
    return text;
}

/// The columns a page reports, in order: every column with a heading, the speaker flags folded into
/// one "Flags" column at the place of the first. -1 stands for the flags.
std::vector<int> page_columns(const zor_lb& g) {
    std::vector<int> cols;
    for (int c = 0; c < g.column_count(); ++c) {
        if (flag_column(g, c)) {
            if (c == first_flag_column) cols.push_back(-1);
            continue;
        }
        if (!trimmed(g.heading(c)).empty()) cols.push_back(c);
    }
    return cols;
}

/// Whether row r of a page is other than the page laid out afresh gives it: any text or mark. A row
/// the fresh page does not have is compared with an empty one.
bool changed_row(const zor_lb& g, const zor_lb& fresh, int r) {
    const bool fresh_row = r < fresh.row_count();
    for (int c = 0; c < g.column_count(); ++c) {
        const bool fresh_cell = fresh_row && c < fresh.column_count();
        if (g.cell_view(r, c) != (fresh_cell ? fresh.cell_view(r, c) : std::string_view()) ||
            g.cell_check(r, c) != (fresh_cell && fresh.cell_check(r, c)))
            return true;
    }
    return false;
}

table page_table(const configuration& cfg, int p, row_choice rows) {
    const zor_lb& g = cfg.zorlb(p);
    // The page as a fresh layout gives it, under the same bass management: what is not in use.
    zor_lb fresh(p);
    if (rows == row_choice::in_use) {
        fresh.Init();
        if (fresh.speaker_page()) fresh.bassm(cfg.bassm());
    }
    table t;
    t.id = tab_captions[static_cast<std::size_t>(p)];
    for (char& ch : t.id)
        ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a')
                                      : ((ch >= 'a' && ch <= 'z') ? ch : '_');
    t.title = tab_captions[static_cast<std::size_t>(p)];
    if (!g.sname.empty()) t.subtitle = "Name: " + g.sname;
    if (g.format >= 0) t.subtitle += (t.subtitle.empty() ? "Format: " : ", format: ") + format_name(g.format);
    t.label_heading = "#";
    t.page = true;

    const std::vector<int> cols = page_columns(g);
    for (int c : cols) {
        std::string h = c < 0 ? "Flags" : trimmed(g.heading(c));
        // The speaker pages head both the output's and the source's reference "Ref".
        if (g.speaker_page() && c == col_source_ref) h = "Source Ref";
        t.columns.push_back(std::move(h));
    }
    t.name_column = cols.empty() || cols.front() != col_name ? -1 : 0;

    for (int r = 0; r < g.row_count(); ++r) {
        row out{r, number(r + 1), {}};
        out.cells.reserve(cols.size());
        bool blank = true;
        for (int c : cols) {
            out.cells.push_back(c < 0 ? flags_text(g, r) : cell_text(g, r, c));
            blank = blank && out.cells.back().empty();
        }
        const bool listed = rows == row_choice::all      ? true
                            : rows == row_choice::filled ? !blank
                                                         : !blank && changed_row(g, fresh, r);
        if (listed) t.rows.push_back(std::move(out));
    }
    return t;
}

table port_table(const configuration& cfg, row_choice rows) {
    const port_map& ports = cfg.ports();
    table t;
    t.id = "ports";
    t.title = "Port map";
    t.label_heading = port_map::headings[port_map::col_port];
    for (int c = 1; c < port_map::column_count; ++c)
        t.columns.emplace_back(port_map::headings[static_cast<std::size_t>(c)]);
    t.name_column = 0;
    for (int r = 0; r < ports.row_count(); ++r) {
        row out{r, ports.cell(r, port_map::col_port), {}};
        bool blank = true;
        for (int c = 1; c < port_map::column_count; ++c) {
            std::string text = ports.cell_type_at(r, c) == cell_type::check_box
                                   ? std::string(ports.cell_check(r, c) ? "X" : "")
                                   : ports.cell(r, c);
            // A port in use has a name or a channel count; the offset alone is a default.
            if (c != port_map::col_offset) blank = blank && text.empty();
            out.cells.push_back(std::move(text));
        }
        if (out.label.empty()) out.label = number(r);
        if (!blank || rows == row_choice::all) t.rows.push_back(std::move(out));
    }
    return t;
}

table settings_table(const configuration& cfg) {
    table t;
    t.id = "formats";
    t.title = "Formats and settings";
    t.label_heading = "Setting";
    t.columns = {"Value"};
    int n = 0;
    auto add = [&](std::string name, std::string value) {
        t.rows.push_back({n++, std::move(name), {std::move(value)}});
    };
    for (int p : {pg_main_out, pg_alt_out, pg_mini}) {
        std::string name = "Surround format (";
        name += tab_captions[static_cast<std::size_t>(p)];
        name += ')';
        add(std::move(name), format_name(cfg.zorlb(p).format));
    }
    // The speaker pages' own names, which the unit shows.
    for (int p : {pg_main_out, pg_alt_out, pg_mini}) {
        std::string name = "Name (";
        name += tab_captions[static_cast<std::size_t>(p)];
        name += ')';
        add(std::move(name), cfg.zorlb(p).sname);
    }
    add("Bass management", cfg.bassm() ? "on" : "off");
    const int target = cfg.dmix_target;
    add("Downmix target", target >= 0 && static_cast<std::size_t>(target) < formats::downmix_targets.size()
                              ? formats::downmix_targets[static_cast<std::size_t>(target)]
                              : number(target));
    add("Unit serial", cfg.unit.serialnumber);
    // The unit the file was last saved for, as the file holds it.
    add("Unit address", cfg.unit.saved_address);
    add("Unit name", cfg.unit.saved_name);
    return t;
}

table trim_table(const configuration& cfg, row_choice rows) {
    const trim_listbox& trims = cfg.lb_trim();
    table t;
    t.id = "trims";
    t.title = "Trims";
    t.label_heading = trims.heading(trim_listbox::name_column);
    t.columns = {trims.heading(trim_listbox::trim_column)};
    for (int r = 0; r < trims.row_count(); ++r) {
        if (rows == row_choice::in_use && trims.cell(r, trim_listbox::trim_column).empty()) continue;
        t.rows.push_back(
            {r, trims.cell(r, trim_listbox::name_column), {trims.cell(r, trim_listbox::trim_column)}});
    }
    return t;
}

/// Speaker rows with an output but no source: the rows that "Assign All" would give a main input.
table unassigned_table(const configuration& cfg) {
    table t;
    t.id = "unassigned";
    t.title = "Unassigned speakers";
    t.columns = {"Page", "#", "Name", "Location", "Chan No.", "Ref"};
    t.name_column = 2;
    t.derived = true;
    for (int p : {pg_main_out, pg_alt_out, pg_mini}) {
        const zor_lb& g = cfg.zorlb(p);
        for (int r = 0; r < g.row_count(); ++r) {
            if (g.cell_view(r, col_ref).empty() || !g.cell_view(r, col_source_ref).empty()) continue;
            t.rows.push_back({r,
                              {},
                              {tab_captions[static_cast<std::size_t>(p)], number(r + 1), g.cell(r, col_name),
                               g.cell(r, col_location), g.cell(r, col_chan), g.cell(r, col_ref)}});
        }
    }
    return t;
}

/// The error list as the editor's "Error Chk" makes it: the clash lines, then the findings.
table error_table(const configuration& cfg) {
    table t;
    t.id = "errors";
    t.title = "Error list";
    t.columns = {"Error"};
    t.derived = true;
    const std::size_t found = blocks::error_check(
                                  cfg,
                                  [&t](const blocks::check_line& line) {
                                      t.rows.push_back({static_cast<int>(t.rows.size()), {}, {line.text}});
                                  },
                                  error_line_limit)
                                  .total();
    if (found > t.rows.size())
        t.rows.push_back({static_cast<int>(t.rows.size()),
                          {},
                          {"... and " + number(static_cast<long long>(found - t.rows.size())) + " more"}});
    return t;
}

/// A reference's number for ordering: its leading digits (after an "A:" style prefix, if any);
/// references without a number sort after all others.
std::int64_t ref_order(std::string_view ref) {
    const auto digits = ref.find_first_of("0123456789");
    if (digits == std::string_view::npos) return INT64_MAX;
    std::int64_t n = 0;
    for (std::size_t i = digits; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && n < INT64_MAX / 10 - 10;
         ++i)
        n = n * 10 + (ref[i] - '0');
    return n;
}

} // namespace

document routing_report(const configuration& c, row_choice rows) {
    document d;
    d.title = "Routing report";
    for (int p = 0; p < page_count; ++p)
        d.tables.push_back(page_table(c, p, rows));
    d.tables.push_back(port_table(c, rows));
    d.tables.push_back(settings_table(c));
    d.tables.push_back(trim_table(c, rows));
    d.tables.push_back(unassigned_table(c));
    d.tables.push_back(error_table(c));
    return d;
}

document cable_schedule(const configuration& c) {
    struct entry {
        std::int64_t order;
        std::vector<std::string> cells;
    };
    std::vector<entry> entries;
    auto take = [&](const zor_lb& g, int p, int r, int loc, int chan, int ref, const char* side,
                    std::string name) {
        const std::string_view text = g.cell_view(r, ref);
        if (text.empty()) return;
        entries.push_back({ref_order(text),
                           {std::string(text), g.cell(r, loc), g.cell(r, chan), side,
                            tab_captions[static_cast<std::size_t>(p)], number(r + 1), std::move(name)}});
    };
    for (int p = 0; p < page_count; ++p) {
        const zor_lb& g = c.zorlb(p);
        // A pallet entry's name stands on its first row; its channels follow without one.
        std::string entry_name;
        for (int r = 0; r < g.row_count(); ++r) {
            if (p == pg_pallet) {
                if (!g.cell_view(r, col_pallet_name).empty()) entry_name = g.cell(r, col_pallet_name);
                std::string name = g.cell(r, col_pallet_chan_name);
                if (!entry_name.empty()) name = entry_name + ": " + name;
                take(g, p, r, col_pallet_in_location, col_pallet_in_chan, col_pallet_in_ref, "Input",
                     std::move(name));
            } else if (p == pg_inserts) {
                take(g, p, r, col_location, col_chan, col_ref, "In", g.cell(r, col_name));
                take(g, p, r, col_send_location, col_send_chan, col_send_ref, "Out", g.cell(r, col_name));
            } else {
                take(g, p, r, col_location, col_chan, col_ref, g.foutput ? "Output" : "Input",
                     g.cell(r, col_name));
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const entry& a, const entry& b) { return a.order < b.order; });

    table t;
    t.id = "cables";
    t.title = "Cable schedule";
    t.columns = {"Ref", "Location", "Chan No.", "Side", "Page", "#", "Name"};
    t.name_column = 6;
    t.derived = true;
    t.rows.reserve(entries.size());
    for (auto& e : entries)
        t.rows.push_back({static_cast<int>(t.rows.size()), {}, std::move(e.cells)});

    document d;
    d.title = "Cable schedule";
    d.tables.push_back(std::move(t));
    return d;
}

} // namespace orvel::report
