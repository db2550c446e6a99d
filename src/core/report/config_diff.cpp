/*
 * Compares two report documents table by table, collects the differences as row changes, and
 * writes them as plain text or as one-line JSON. diff_reports pairs each non-derived table of the
 * first document with the table of the same id in the second. It hands each pair to diff_table,
 * which merges their rows by index into added, removed or changed entries. diff_configurations
 * builds both reports with filled rows before comparing. diff_text and diff_json only read the
 * finished diff_result, and both use kind_word for the change word.
 */
#include "report/config_diff.h"

#include <algorithm>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "base/text.h"

namespace orvel::report {

namespace {

// Empty when the table has no name column (-1) or when the row is shorter than that column.
std::string row_name(const table& t, const row& r) {
    if (t.name_column < 0 || static_cast<std::size_t>(t.name_column) >= r.cells.size()) return {};
    return r.cells[static_cast<std::size_t>(t.name_column)];
}

std::string row_key(const table& t, const row& r) {
    // Page tables head their label "#" and their labels are row numbers, so label "3" becomes "row
    // 3". diff_text keys on that "row " prefix.
    return t.label_heading == "#" ? "row " + r.label : r.label;
}

const std::string& cell_or_empty(const row& r, std::size_t c) {
    // Static, so the returned reference stays valid after the call. Cells past the end of a short
    // row read as empty.
    static const std::string empty;
    return c < r.cells.size() ? r.cells[c] : empty;
}

row_change whole_row(const table& t, const row& r, change_kind kind) {
    row_change ch{t.title, row_key(t, r), row_name(t, r), kind, {}};
    // Only cells under a column heading are listed and empty ones are skipped, so a removed row
    // with cells "AES", "" yields one field. An added row carries its values as new values, a
    // removed row as old values.
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const std::string& v = cell_or_empty(r, c);
        if (v.empty()) continue;
        if (kind == change_kind::added)
            ch.fields.push_back({t.columns[c], {}, v});
        else
            ch.fields.push_back({t.columns[c], v, {}});
    }
    return ch;
}

/// Rows of both tables in order of their index; both are in that order already.
void diff_table(const table& a, const table& b, std::vector<row_change>& out) {
    // A two-pointer merge that relies on both row lists being sorted by index. Example: a with
    // indices 0,2,5 and b with 0,3,5 give 0 compared, 2 removed, 3 added and 5 compared.
    std::size_t i = 0, j = 0;
    while (i < a.rows.size() || j < b.rows.size()) {
        if (j == b.rows.size() || (i < a.rows.size() && a.rows[i].index < b.rows[j].index)) {
            out.push_back(whole_row(a, a.rows[i++], change_kind::removed));
        } else if (i == a.rows.size() || b.rows[j].index < a.rows[i].index) {
            out.push_back(whole_row(b, b.rows[j++], change_kind::added));
        } else {
            const row& ra = a.rows[i++];
            const row& rb = b.rows[j++];
            // Equal index means the same place, so the row is compared field by field; its key and
            // name are taken from b, the newer side.
            row_change ch{b.title, row_key(b, rb), row_name(b, rb), change_kind::changed, {}};
            // The label is the port's or the trim's name: a renamed port row is a changed row.
            if (ra.label != rb.label) ch.fields.push_back({b.label_heading, ra.label, rb.label});
            // Walking the wider of the two column lists also reports cells of a column that one
            // side lacks; the missing side reads as empty.
            const std::size_t n = std::max(a.columns.size(), b.columns.size());
            for (std::size_t c = 0; c < n; ++c) {
                const std::string& va = cell_or_empty(ra, c);
                const std::string& vb = cell_or_empty(rb, c);
                if (va == vb) continue;
                // When c is past b's columns it is still below the maximum, so a's column list
                // holds it.
                ch.fields.push_back({c < b.columns.size() ? b.columns[c] : a.columns[c], va, vb});
            }
            // A matched row with no differing field is left out.
            if (!ch.fields.empty()) out.push_back(std::move(ch));
        }
    }
}

const char* kind_word(change_kind k) {
    switch (k) {
    case change_kind::added:
        return "added";
    case change_kind::removed:
        return "removed";
    case change_kind::changed:
        break;
    }
    // Reached for changed and for any value outside the three named cases.
    return "changed";
}

} // namespace

diff_result diff_reports(const document& a, const document& b) {
    diff_result result;
    for (const table& ta : a.tables) {
        // Derived tables are skipped: their rows follow from the other tables' rows.
        if (ta.derived) continue;
        const auto tb =
            std::find_if(b.tables.begin(), b.tables.end(), [&](const table& t) { return t.id == ta.id; });
        if (tb == b.tables.end()) {
            // A table missing from b is compared with a copy of itself that has no rows, so every
            // row of a is reported as removed.
            table empty = ta;
            empty.rows.clear();
            diff_table(ta, empty, result.changes);
        } else {
            diff_table(ta, *tb, result.changes);
        }
    }
    return result;
}

diff_result diff_configurations(const configuration& a, const configuration& b) {
    // Filled rather than in_use, so a row is listed whenever it holds any text or mark, not only
    // when it differs from a fresh layout.
    return diff_reports(routing_report(a, row_choice::filled), routing_report(b, row_choice::filled));
}

std::string diff_text(const diff_result& d) {
    std::string out;
    for (const row_change& ch : d.changes) {
        out += text::valid_utf8_text(ch.table);
        out += ": ";
        // Page keys such as "row 3" are written plain, while port, setting and trim names are
        // quoted. The row's name follows only for page rows, where the key alone is just a number.
        out += ch.row.starts_with("row ") ? text::valid_utf8_text(ch.row) : text::quoted(ch.row);
        if (!ch.name.empty() && ch.row.starts_with("row ")) {
            out += ' ';
            out += text::quoted(ch.name);
        }
        out += ' ';
        out += kind_word(ch.kind);
        const char* sep = ": ";
        for (const field_change& f : ch.fields) {
            out += sep;
            sep = ", ";
            out += text::valid_utf8_text(f.field);
            out += ' ';
            // Added rows show only the new value and removed rows only the old one; changed rows
            // show both, joined by " -> ".
            if (ch.kind != change_kind::added) out += text::quoted(f.old_value);
            if (ch.kind == change_kind::changed) out += " -> ";
            if (ch.kind != change_kind::removed) out += text::quoted(f.new_value);
        }
        out += '\n';
    }
    return out;
}

std::string diff_json(const diff_result& d) {
    // ordered_json keeps keys in insertion order, so each object reads table, row, name, change,
    // fields.
    auto changes = nlohmann::ordered_json::array();
    for (const row_change& ch : d.changes) {
        auto fields = nlohmann::ordered_json::array();
        for (const field_change& f : ch.fields) {
            nlohmann::ordered_json field = {{"field", f.field}};
            if (ch.kind != change_kind::added) field["old"] = f.old_value;
            if (ch.kind != change_kind::removed) field["new"] = f.new_value;
            fields.push_back(std::move(field));
        }
        changes.push_back({{"table", ch.table},
                           {"row", ch.row},
                           {"name", ch.name},
                           {"change", kind_word(ch.kind)},
                           {"fields", std::move(fields)}});
    }
    // "same" comes first and is true exactly when the change list is empty.
    const nlohmann::ordered_json document = {{"same", d.same()}, {"changes", std::move(changes)}};
    return text::json_text(document, text::json_layout::compact) + "\n";
}

} // namespace orvel::report
