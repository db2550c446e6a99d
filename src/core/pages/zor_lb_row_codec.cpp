// The text form of a page row: one line of tab-separated fields, as the setup file stores it.
#include <array>
#include <cstring>
#include <utility>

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
// put into a cell (typed ones are replaced when editing ends), is written as a space. The text is
// copied a run at a time between such characters (the search stops at a NUL too, which is copied).
void append_field(std::string& line, const std::string& text) {
    const char* p = text.c_str();
    const char* const end = p + text.size();
    for (;;) {
        const std::size_t run = std::strcspn(p, "\t\r\n");
        if (p + run == end) {
            line.append(p, run);
            return;
        }
        line.append(p, run);
        line += p[run] == '\0' ? '\0' : ' ';
        p += run + 1;
    }
}

// Takes the first field off `rest` as qzsr::splittab does: trimmed when a tab ends it; otherwise the
// whole rest as it is, leaving `rest` empty.
std::string_view take_field(std::string_view& rest) {
    const auto tab = rest.find('\t');
    if (tab == std::string_view::npos) return std::exchange(rest, std::string_view());
    const auto field = subr::trim_view(rest.substr(0, tab));
    rest.remove_prefix(tab + 1);
    return field;
}
} // namespace

std::string zor_lb::getrow() {
    // A cursor past the last row ends the page as one at the row count does. The setup file's
    // stereo-mix section starts at row 8, which a loaded page with fewer rows does not have.
    if (irow >= row_count()) {
        irow = 0;
        return {};
    }
    return row_text(irow++);
}

std::string zor_lb::row_text(int row) const {
    std::string line;
    append_row_text(line, row);
    return line;
}

void zor_lb::append_row_text(std::string& out, int row) const {
    const auto& cells = row_at(row);
    static const std::string none;
    const auto text = [&](int c) -> const std::string& {
        return c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)].text : none;
    };
    const int n = column_count();
    append_field(out, text(col_ref));
    out += '\t';
    for (int c = 0; c < n; ++c) {
        if (speaker_page() && check_column(c))
            out += c < static_cast<int>(cells.size()) && cells[static_cast<std::size_t>(c)].check ? 'X' : ' ';
        else
            append_field(out, text(c));
        if (c != n - 1) out += '\t';
    }
}

void zor_lb::Putrow(std::string_view line) {
    std::string_view rest = line;
    const auto first = take_field(rest);
    if (subr::iequals(first, "<Format>")) {
        format = subr::ival(rest);
        return;
    }
    batch hold(*this);
    const auto name = take_field(rest);
    // Fields past the page's columns have no place in the grid and are dropped, all at once: splitting
    // them off one by one would take time growing with the square of a long line's length.
    const int r = row_count();
    // The fields are kept as plain pointers and lengths, which need no setting up before use.
    struct field_at {
        const char* data;
        std::size_t size;
    };
    std::array<field_at, max_columns> fields;
    int taken = 1;
    // A row stores its cells up to the last one given something; it gets that room at once.
    std::size_t cells = 1;
    for (; !rest.empty() && taken < column_count(); ++taken) {
        const auto field = take_field(rest);
        fields[static_cast<std::size_t>(taken)] = {field.data(), field.size()};
        if (speaker_page() && check_column(taken) ? r < check_rows : !field.empty())
            cells = static_cast<std::size_t>(taken) + 1;
    }
    append_row(name, cells);
    for (int c = 1; c < taken; ++c) {
        const auto& at = fields[static_cast<std::size_t>(c)];
        const std::string_view field(at.data, at.size);
        if (speaker_page() && check_column(c)) {
            if (r < check_rows) {
                set_cell_type(r, c, cell_type::check_box);
                set_cell_check(r, c, subr::iequals(field, "X"));
            }
        } else {
            set_cell_text(r, c, field);
        }
    }
    // Room counted wrong would be given back here; counted right, this changes nothing.
    row_at(r).shrink_to_fit();
}

} // namespace orvel
