// The text form of a page row: one line of tab-separated fields, as the setup file stores it.
#include <algorithm>

#include "base/subr.h"
#include "base/qzsr.h"
#include "pages/zor_lb.h"

namespace orvel {

namespace {
// The seven check columns of the speaker pages ("L.Sur" to "R.Bass"); only rows 0 to 31 carry marks.
constexpr int first_check_col = 9;
constexpr int last_check_col = 15;
constexpr int check_rows = 32;

bool check_column(int col) {
    return col >= first_check_col && col <= last_check_col;
}

// A field may hold neither the field separator nor a line end; such a character, which only code can
// put into a cell (typed ones are replaced when editing ends), is written as a space.
void append_field(std::string& line, const std::string& text) {
    for (char ch : text)
        line += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
}
} // namespace

std::string zor_lb::getrow() {
    // A cursor past the last row ends the page as one at the row count does. The setup file's
    // stereo-mix section starts at row 8, which a loaded page with fewer rows does not have.
    if (irow_ >= row_count()) {
        irow_ = 0;
        return {};
    }
    return row_text(irow_++);
}

std::string zor_lb::row_text(int row) const {
    const int n = column_count();
    std::string line;
    append_field(line, cell(row, col_ref));
    line += '\t';
    for (int c = 0; c < n; ++c) {
        if (speaker_page() && check_column(c))
            line += cell_check(row, c) ? "X" : " ";
        else
            append_field(line, cell(row, c));
        if (c != n - 1) line += '\t';
    }
    return line;
}

void zor_lb::Putrow(const std::string& line) {
    std::string rest = line;
    auto first = qzsr::splittab(rest);
    if (subr::iequals(first, "<Format>")) {
        format = subr::ival(rest);
        return;
    }
    batch hold(*this);
    const int r = add_row(qzsr::splittab(rest));
    // A file may hold very many rows: give each row its room at once, and no more than its fields.
    const auto fields = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\t')) + 2;
    row_at(r).cells.reserve(std::min(fields, static_cast<std::size_t>(std::max(column_count(), 1))));
    // Fields past the page's columns have no place in the grid and are dropped, all at once: splitting
    // them off one by one would take time growing with the square of a long line's length.
    for (int c = 1; !rest.empty() && c < column_count(); ++c) {
        auto field = qzsr::splittab(rest);
        if (speaker_page() && check_column(c)) {
            if (r < check_rows) {
                set_cell_type(r, c, cell_type::check_box);
                set_cell_check(r, c, subr::iequals(field, "X"));
            }
        } else {
            set_cell(r, c, field);
        }
    }
    // Trailing empty fields store nothing and leave room to give back.
    row_at(r).cells.shrink_to_fit();
}

} // namespace orvel
