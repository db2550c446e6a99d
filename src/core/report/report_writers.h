#pragma once
// The report's tables as CSV (RFC 4180: CR LF line ends, fields quoted when they must be) and as one
// self-contained, printable HTML file.
#include <string>
#include <utility>
#include <vector>

#include "report/report_model.h"

namespace orvel::report {

/// How cells are written to CSV. Guarded: a cell a spreadsheet would take for a formula (one starting
/// with = + - @, a tab or CR, other than a plain number) is led by a single quote, so a name typed
/// into a page cannot run as one. Raw: every cell as it is.
enum class csv_cells { guarded, raw };

/// Every table in one CSV file. Each table starts with its own header record, whose first field is
/// "Table"; its rows follow, their first field the table's title. Tables with a label column have it
/// second ("#", "Port", "Setting", "Name").
std::string csv_text(const document& d, csv_cells cells = csv_cells::guarded);

/// One CSV file per table: (table id, text), the header record without the "Table" field.
std::vector<std::pair<std::string, std::string>> csv_files(const document& d,
                                                           csv_cells cells = csv_cells::guarded);

/// One HTML file: inline style, a heading per table, and each heading after the first on a new
/// printed page. `compact` sets smaller type in the tables themselves, for a renderer that knows no
/// "@media print" (the PDF's): a browser takes the smaller print sizes from that rule by itself.
std::string html_report(const document& d, const std::string& source_name, bool compact = false);

} // namespace orvel::report
