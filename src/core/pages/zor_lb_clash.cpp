// Clash search over a page's references, the unassigned-row fill of "Main Out", and check-mark bytes.
#include "base/subr.h"
#include "pages/zor_lb.h"

namespace orvel {

namespace {
// Scanning starts at row 9. Rows 0 to 8 are skipped because they are filled from the fixed speaker
// table with their own sources.
constexpr int first_unassigned_row = 9;
} // namespace

// The cursor is set to -1 because getnextref increments it before reading, so the first row it
// looks at is row 0.
void zor_lb::rsterrpoint() {
    errpoint = -1;
}

// Moves errpoint on to the next row that has both a name and a Ref. It returns that Ref, and the
// name prefixed with sname. At the end of the page, ref is left empty.
void zor_lb::getnextref(std::string& ref, std::string& name) {
    ref.clear();
    while (errpoint < row_count() - 1) {
        ++errpoint;
        std::string row_name = cell(errpoint, col_name);
        if (row_name.empty()) continue;
        name = sname + ": " + row_name;
        ref = cell(errpoint, col_ref);
        if (!ref.empty()) return;
    }
}

// Compares ref, ignoring case, with every named row except the one at errpoint. Each match raises
// its own message.
void zor_lb::Check_clash(const std::string& ref, const std::string& name) {
    for (int i = 0; i < row_count(); ++i) {
        if (i == errpoint || cell(i, col_name).empty()) continue;
        if (subr::iequals(cell(i, col_ref), ref))
            raise_errorout(name + " and " + getname(i) + " Connected to same" +
                           (foutput ? " Output" : " Input"));
    }
}

// A row that has its own Ref but no source Ref takes both the source Ref and the source name from
// the same row of Main In. A row is left unchanged when the lookup gives back an empty Ref.
void zor_lb::getunassigned() {
    for (int i = first_unassigned_row; i < row_count(); ++i) {
        if (cell(i, col_ref).empty() || !cell(i, col_source_ref).empty()) continue;
        std::string ref = raise_getref(pg_main_in, i);
        if (ref.empty()) continue;
        set_cell(i, col_source_ref, ref);
        set_cell(i, col_source_name, raise_getname(pg_main_in, i));
    }
}

} // namespace orvel
