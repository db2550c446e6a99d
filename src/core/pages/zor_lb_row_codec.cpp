// The text form of a page row: one line of tab-separated fields, as the setup file stores it.
#include <algorithm>
#include <cstring>
#include <utility>

#include "base/subr.h"
#include "pages/edit_history.h"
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

// A cell's text as a field, copied to `to`: a field separator or line end in it, which only code can
// put into a cell (typed ones are replaced when editing ends), is written as a space. Whether there is
// any is asked of the C library's search, which stops early at a NUL: then every byte is looked at.
char* put_field(char* to, const std::string& text) {
    const std::size_t n = text.size();
    if (n == 0) return to;
    std::memcpy(to, text.data(), n); // NOLINT(bugprone-not-null-terminated-result): a field, no C string
    if (std::strcspn(text.c_str(), "\t\r\n") < n) {
        for (char* c = to; c != to + n; ++c)
            if (*c == '\t' || *c == '\r' || *c == '\n') *c = ' ';
    }
    return to + n;
}

// Space, tab, CR and LF, which a field loses at both ends; all four are below '!'.
bool blank(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// The fields of a row line, taken off one at a time as qzsr::splittab does, without copies: a field that
// a tab ends is trimmed; the last is the rest of the line as it is.
class field_reader {
public:
    explicit field_reader(std::string_view line) : p_(line.data()), end_(line.data() + line.size()) {}

    bool done() const { return p_ == end_; }
    std::string_view rest() const { return {p_, static_cast<std::size_t>(end_ - p_)}; }

    std::string_view next() {
        // Fields are a few bytes: a plain loop finds the tab sooner than a call to the C library.
        const char* b = p_;
        const char* e = b;
        while (e != end_ && *e != '\t')
            ++e;
        if (e == end_) {
            p_ = end_;
            return {b, static_cast<std::size_t>(end_ - b)};
        }
        p_ = e + 1;
        while (b != e && blank(*b))
            ++b;
        while (e != b && blank(e[-1]))
            --e;
        return {b, static_cast<std::size_t>(e - b)};
    }

private:
    const char* p_;
    const char* end_;
};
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
    std::string line;
    append_row_text(line, row);
    return line;
}

void zor_lb::append_row_text(std::string& out, int row) const {
    const auto& stored = row_at(row).cells;
    const cell_data* cells = stored.data();
    const int have = static_cast<int>(stored.size());
    const int n = column_count();
    const bool marks = speaker_page();
    // A row that stores nothing, most of a page, is a tab per column.
    if (have == 0 && !marks) {
        out.append(static_cast<std::size_t>(std::max(n, 1)), '\t');
        return;
    }
    static const std::string none;
    const std::string& ref = col_ref < have ? cells[col_ref].text : none;
    // The mark columns of a speaker page, [marks_from, marks_to), hold an "X" or a space; columns from
    // last_stored on are past the row's end and empty. (Bounds are plain values, not std::min's
    // references: a local whose address is taken costs a stack slot in an instrumented build.)
    const int last_stored = n < have ? n : have;
    const int marks_from = marks && first_check_col < n ? first_check_col : n;
    const int marks_to = marks && last_check_col + 1 < n ? last_check_col + 1 : n;
    // The line's length first, so that it is written in place after one resize: the Ref, a tab before
    // each column (after the Ref of a page without any), and the columns.
    std::size_t length = ref.size() + static_cast<std::size_t>((n > 1 ? n : 1) + marks_to - marks_from);
    for (int c = 0; c < last_stored; ++c)
        if (c < marks_from || c >= marks_to) length += cells[c].text.size();
    const std::size_t at = out.size();
    out.resize(at + length);
    char* to = put_field(out.data() + at, ref);
    if (n == 0) *to++ = '\t';
    // Columns [0, marks_from) and [marks_to, n) hold texts.
    int c = 0;
    for (; c < marks_from; ++c) {
        *to++ = '\t';
        if (c < last_stored) to = put_field(to, cells[c].text);
    }
    for (; c < marks_to; ++c) {
        *to++ = '\t';
        *to++ = c < have && cells[c].check ? 'X' : ' ';
    }
    for (; c < n; ++c) {
        *to++ = '\t';
        if (c < last_stored) to = put_field(to, cells[c].text);
    }
}

void zor_lb::Putrow(std::string_view line) {
    field_reader fields(line);
    const auto first = fields.next();
    if (subr::iequals(first, "<Format>")) {
        format = subr::ival(fields.rest());
        return;
    }
    const auto name = fields.next();
    // Fields past the page's columns have no place in the grid and are dropped, all at once: splitting
    // them off one by one would take time growing with the square of a long line's length.
    const int r = row_count();
    const int n = column_count();
    const bool marks = speaker_page();
    // A row stores its cells up to the last one given something: its room is known before it is made,
    // from a first look over the fields. An empty row, as the pages hold by the hundred, stores none.
    const field_reader after_name = fields;
    int cells = name.empty() ? 0 : 1;
    for (int c = 1; !fields.done() && c < n; ++c) {
        const bool given = !fields.next().empty();
        if (marks && check_column(c) ? r < check_rows : given) cells = c + 1;
    }
    // The row is made whole and then appended: it is one change, which the history undoes by taking the
    // row away and redoes by putting it back.
    row_data made{std::vector<cell_data>(static_cast<std::size_t>(cells))};
    cell_data* cell = made.cells.data();
    if (cells > 0) cell[0].text = name;
    fields = after_name;
    for (int c = 1; c < cells; ++c) {
        const auto f = fields.next();
        if (marks && check_column(c)) {
            if (r < check_rows) {
                cell[c].own_type = true;
                cell[c].type = cell_type::check_box;
                cell[c].check = subr::iequals(f, "X");
            }
        } else if (!f.empty()) {
            cell[c].text = f;
        }
    }
    if (history_) history_->row_adding(*this, r);
    rows_.push_back(std::move(made));
    notify_structure();
}

} // namespace orvel
