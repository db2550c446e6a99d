#pragma once
// The routing report of a configuration as plain tables, built once and then written as CSV or HTML
// (and, by the toolkit side, as PDF), and compared by the diff. Every text is the cell's text as the
// configuration holds it; the writers escape it.
#include <string>
#include <vector>

namespace orvel {
class configuration;
}

namespace orvel::report {

/// One row: where it came from (its row in the page, port map, trim list or setting list, used to
/// match rows when two reports are compared), its label and its cells in column order.
struct row {
    int index = 0;
    std::string label;
    std::vector<std::string> cells;
};

struct table {
    /// Short name for file names and scripts ("main_out", "ports", "cables").
    std::string id;
    /// The heading: a page's tab caption, or the table's own ("Port map").
    std::string title;
    /// A line under the heading ("Name: Main, format: 5.1"); may be empty.
    std::string subtitle;
    /// Heading of the label column ("#", "Port", "Setting"); empty: rows have no label column.
    std::string label_heading;
    std::vector<std::string> columns;
    std::vector<row> rows;
    /// Index into columns of the row's name, -1 for none; the diff shows it beside the label.
    int name_column = -1;
    /// One of the fourteen configuration pages (a page heading of its own in HTML and PDF).
    bool page = false;
    /// Worked out from other tables (errors, unassigned rows, cables): left out of a diff.
    bool derived = false;
};

struct document {
    std::string title;
    std::vector<table> tables;
};

/// Which rows of the pages, the port map and the trim list a report lists.
enum class row_choice {
    /// The rows in use: a page row that differs from the page as laid out afresh (a location, a name
    /// the user gave, a check mark, an insert, a trim, a level), a port with a name or channels, a
    /// trim with a value.
    in_use,
    /// Every row that holds any text or mark, and every trim: what two files are compared by.
    filled,
    /// Every row.
    all,
};

/// Lines of the error list a report holds at most; past it one line says how many more there are.
inline constexpr std::size_t error_line_limit = 1000;

/// The routing report: the fourteen pages in page order, the port map, the formats and settings, the
/// trim list (each with the rows `rows` chooses), the speaker rows without a source and the error list.
document routing_report(const configuration& c, row_choice rows = row_choice::in_use);

/// The cable schedule: every router reference in use (page rows, pallet inputs, both sides of the
/// inserts) in reference order, so port by port and channel by channel, with the row it feeds.
document cable_schedule(const configuration& c);

} // namespace orvel::report
