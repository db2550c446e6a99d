/*
 * Turns a report document into CSV or HTML text. csv_text and csv_files both walk the tables
 * through csv_table, which builds a header record and then one record per row and hands each to
 * csv_record for joining. The two differ in whether every record is led by the table's title and
 * whether all tables share one string. html_report writes the whole page in one pass, escaping
 * every text taken from the document. It uses a fixed stylesheet and adds smaller type sizes when
 * compact is set.
 */
#include "report/report_writers.h"

#include "base/text.h"

namespace orvel::report {

namespace {

void csv_record(std::string& out, const std::vector<std::string>& fields, csv_cells cells) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        // Guarded cells first go through spreadsheet_safe, then every cell goes through csv_field
        // for quoting. Fields are comma-separated and each record ends in CR LF.
        out += text::csv_field(cells == csv_cells::guarded ? text::spreadsheet_safe(fields[i]) : fields[i]);
    }
    out += "\r\n";
}

/// The header and rows of a table, each record led by `lead` fields (none, or the table's name).
void csv_table(std::string& out, const table& t, bool with_table, csv_cells cells) {
    // One vector is reused for the header and for each row, cleared before each row is filled.
    std::vector<std::string> fields;
    if (with_table) fields.emplace_back("Table");
    // The label field is added only when the table has a label heading, both here and for each
    // row, so rows stay aligned with the header.
    if (!t.label_heading.empty()) fields.push_back(t.label_heading);
    fields.insert(fields.end(), t.columns.begin(), t.columns.end());
    csv_record(out, fields, cells);
    for (const row& r : t.rows) {
        fields.clear();
        if (with_table) fields.push_back(t.title);
        if (!t.label_heading.empty()) fields.push_back(r.label);
        fields.insert(fields.end(), r.cells.begin(), r.cells.end());
        csv_record(out, fields, cells);
    }
}

// Kept plain so that the toolkit's rich-text renderer, which the PDF is made with, draws it the same.
constexpr const char* style = R"(body { font-family: sans-serif; font-size: 10pt; }
h1 { font-size: 16pt; }
h2 { font-size: 13pt; margin-top: 18pt; page-break-before: always; }
h2.first { page-break-before: auto; }
p.sub { color: #444; margin: 0 0 6pt 0; }
table { border-collapse: collapse; margin-bottom: 8pt; }
th, td { border: 1px solid #999; padding: 2px 5px; text-align: left; vertical-align: top; }
th { background: #e8e8e8; }
tr { page-break-inside: avoid; }
@media print { body { font-size: 9pt; } th, td { font-size: 7pt; padding: 1px 3px; } }
)";
// Appended after the style in compact mode. Coming later in the sheet, these rules apply on every
// medium, not only in print.
constexpr const char* print_sizes = "body { font-size: 9pt; } th, td { font-size: 7pt; padding: 1px 3px; }\n";

} // namespace

std::string csv_text(const document& d, csv_cells cells) {
    std::string out;
    for (const table& t : d.tables)
        csv_table(out, t, true, cells);
    return out;
}

std::vector<std::pair<std::string, std::string>> csv_files(const document& d, csv_cells cells) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const table& t : d.tables) {
        std::string text;
        csv_table(text, t, false, cells);
        // Keyed by table id, which callers can use as a file name.
        files.emplace_back(t.id, std::move(text));
    }
    return files;
}

std::string html_report(const document& d, const std::string& source_name, bool compact) {
    std::string out;
    // Reserved up front to cut reallocations while the page is appended piece by piece.
    out.reserve(std::size_t{64} * 1024);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += text::html_text(d.title);
    if (!source_name.empty()) out += " - " + text::html_text(source_name);
    out += "</title>\n<style>\n";
    out += style;
    if (compact) out += print_sizes;
    out += "</style>\n</head>\n<body>\n<h1>";
    out += text::html_text(d.title);
    out += "</h1>\n";
    if (!source_name.empty()) out += "<p class=\"sub\">" + text::html_text(source_name) + "</p>\n";
    bool first = true;
    for (const table& t : d.tables) {
        // Only the first heading gets class "first", whose rule turns off the page break that
        // every other h2 starts with.
        out += first ? "<h2 class=\"first\">" : "<h2>";
        first = false;
        out += text::html_text(t.title);
        out += "</h2>\n";
        if (!t.subtitle.empty()) out += "<p class=\"sub\">" + text::html_text(t.subtitle) + "</p>\n";
        // A table without rows gets "None." instead of an empty table element.
        if (t.rows.empty()) {
            out += "<p>None.</p>\n";
            continue;
        }
        out += "<table>\n<thead><tr>";
        // The label heading and the label cells are written under the same condition, so header
        // and body columns stay aligned.
        if (!t.label_heading.empty()) out += "<th>" + text::html_text(t.label_heading) + "</th>";
        for (const std::string& c : t.columns)
            out += "<th>" + text::html_text(c) + "</th>";
        out += "</tr></thead>\n<tbody>\n";
        for (const row& r : t.rows) {
            out += "<tr>";
            if (!t.label_heading.empty()) out += "<td>" + text::html_text(r.label) + "</td>";
            for (const std::string& c : r.cells) {
                out += "<td>";
                out += text::html_text(c);
                out += "</td>";
            }
            out += "</tr>\n";
        }
        out += "</tbody>\n</table>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

} // namespace orvel::report
