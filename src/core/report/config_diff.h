#pragma once
// What changed between two configurations, table by table of their routing reports: rows added,
// removed and changed (with the fields that changed), in the pages, the port map, the formats and
// settings and the trim list. Rows are matched by their place (page row, port, setting, trim).
#include <string>
#include <vector>

#include "report/report_model.h"

namespace orvel::report {

struct field_change {
    std::string field;
    std::string old_value;
    std::string new_value;
};

enum class change_kind { added, removed, changed };

struct row_change {
    std::string table;
    /// "row 3" for a page row; the port, setting or trim name otherwise.
    std::string row;
    /// The row's name (the new one when it changed), empty where the table has none.
    std::string name;
    change_kind kind = change_kind::changed;
    /// Changed: the fields that differ. Added and removed: the row's fields that are not empty.
    std::vector<field_change> fields;
};

struct diff_result {
    std::vector<row_change> changes;
    bool same() const { return changes.empty(); }
};

/// The differences from report a to report b; tables worked out from others (errors, cables) are
/// left out.
diff_result diff_reports(const document& a, const document& b);

/// The differences between the routing reports of two configurations.
diff_result diff_configurations(const configuration& a, const configuration& b);

/// One plain line per row, in table order:
///   Main Out: row 3 "Centre" changed: Ref "515" -> "600", Chan No. "3" -> "4"
///   Main Out: row 14 "x2" added: Location "AES", Chan No. "9"
///   Port map: "AES" removed: Channels "32"
/// Empty text when there is no difference.
std::string diff_text(const diff_result& d);

/// {"same":false,"changes":[{"table":"Main Out","row":"row 3","name":"Centre","change":"changed",
///   "fields":[{"field":"Ref","old":"515","new":"600"}]}]}; "old" only for removed rows, "new" only
/// for added ones. One line, ending in a line feed.
std::string diff_json(const diff_result& d);

} // namespace orvel::report
