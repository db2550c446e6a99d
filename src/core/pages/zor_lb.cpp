/*
 * Implements the storage side of the page grid: column descriptions, sparse rows of cells, the
 * selection and a row cursor for sequential readers. Each public change checks its indices first,
 * then tells the edit history if one is attached, changes the data, and finally calls
 * notify_structure or notify_cell, which a batch holds back. The swap, take and put calls change
 * storage without telling the history or the view, so the history can replay its own steps through
 * them. A row stores cells only up to the last one that was written: reads of a missing cell give
 * a default cell_data, and writes grow the row through cell_at.
 */
#include "pages/zor_lb.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "pages/edit_history.h"

namespace orvel {

zor_lb::zor_lb(int page) : page_(page) {}

const zor_lb::row_data& zor_lb::row_at(int row) const {
    if (row < 0 || row >= row_count()) throw std::out_of_range("zor_lb row");
    return rows_[static_cast<std::size_t>(row)];
}

zor_lb::row_data& zor_lb::row_at(int row) {
    if (row < 0 || row >= row_count()) throw std::out_of_range("zor_lb row");
    return rows_[static_cast<std::size_t>(row)];
}

const zor_lb::column_info& zor_lb::column_at(int col) const {
    if (col < 0 || col >= column_count()) throw std::out_of_range("zor_lb column");
    return columns_[static_cast<std::size_t>(col)];
}

zor_lb::column_info& zor_lb::column_at(int col) {
    if (col < 0 || col >= column_count()) throw std::out_of_range("zor_lb column");
    return columns_[static_cast<std::size_t>(col)];
}

// The shorter row is padded with blank cells for the comparison, so a row with no cells equals a
// row holding two default cells.
bool zor_lb::row_data::operator==(const row_data& other) const {
    static const cell_data blank{};
    const std::size_t n = std::max(cells.size(), other.cells.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!((i < cells.size() ? cells[i] : blank) == (i < other.cells.size() ? other.cells[i] : blank)))
            return false;
    return true;
}

zor_lb::cell_data zor_lb::stored_cell(int row, int col) const {
    const cell_data* c = find_cell(row, col);
    return c ? *c : cell_data{};
}

void zor_lb::swap_cell(int row, int col, cell_data& cell) {
    std::swap(cell_at(row, col), cell);
}

void zor_lb::swap_row(int row, row_data& cells) {
    std::swap(row_at(row), cells);
}

void zor_lb::take_row(int row, row_data& cells) {
    // row_at throws on a bad index before anything is moved out or erased.
    cells = std::move(row_at(row));
    rows_.erase(rows_.begin() + row);
}

void zor_lb::put_row(int row, row_data&& cells) {
    // Unlike row_at, this accepts row == row_count(), which appends.
    if (row < 0 || row > row_count()) throw std::out_of_range("zor_lb row");
    rows_.insert(rows_.begin() + row, std::move(cells));
}

void zor_lb::swap_layout(std::vector<column_info>& columns, std::string& widths, bool& hscroll) {
    columns_.swap(columns);
    widths_.swap(widths);
    std::swap(hscroll_, hscroll);
}

void zor_lb::set_column_count(int n) {
    if (n < 0 || n > max_columns) throw std::out_of_range("zor_lb column count");
    if (history_) history_->layout_changing(*this);
    // Only the column descriptions are resized; the rows' cells stay as they are, so text in
    // dropped columns is kept and still readable up to max_columns.
    columns_.resize(static_cast<std::size_t>(n));
    notify_structure();
}

std::string zor_lb::heading(int col) const {
    return column_at(col).heading;
}

void zor_lb::set_heading(int col, const std::string& text) {
    if (history_) history_->layout_changing(*this);
    column_at(col).heading = text;
    notify_structure();
}

cell_type zor_lb::column_type(int col) const {
    return column_at(col).type;
}

void zor_lb::set_column_type(int col, cell_type type) {
    if (history_) history_->layout_changing(*this);
    column_at(col).type = type;
    notify_structure();
}

alignment zor_lb::column_alignment(int col) const {
    return column_at(col).align;
}

void zor_lb::set_column_alignment(int col, alignment a) {
    if (history_) history_->layout_changing(*this);
    column_at(col).align = a;
    notify_structure();
}

void zor_lb::set_column_widths(const std::string& widths) {
    if (history_) history_->layout_changing(*this);
    widths_ = widths;
    notify_structure();
}

void zor_lb::set_horizontal_scroll(bool on) {
    if (history_) history_->layout_changing(*this);
    hscroll_ = on;
}

int zor_lb::add_row(const std::string& name) {
    return append_row(name, 1);
}

int zor_lb::append_row(std::string_view name, std::size_t cells) {
    // Told before the row is there: a step that passes its budget here keeps the rows as they were
    // before it, which this row is not part of.
    if (history_) history_->row_adding(*this, row_count());
    rows_.emplace_back();
    // A row given nothing, as the pages are laid out with by the hundred, stores no cells.
    if (!name.empty() || cells > 1) {
        auto& row = rows_.back().cells;
        row.reserve(cells);
        // The name goes into cell 0. An empty name with cells > 1 still stores an empty cell 0;
        // add_row passes 1, so an unnamed add_row stores none.
        row.emplace_back().text = name;
    }
    notify_structure();
    return last_index();
}

void zor_lb::remove_row(int row) {
    // Called only for its bounds check, so a bad index throws before the history is told.
    row_at(row);
    if (history_) history_->row_removing(*this, row);
    rows_.erase(rows_.begin() + row);
    // The selection is not shifted. With 5 rows and row 4 selected, removing row 2 leaves 4 rows,
    // so 4 becomes -1; a selection of 3 stays 3 and now points at the row that was 4.
    if (selected_ >= row_count()) selected_ = -1;
    notify_structure();
}

void zor_lb::delete_all_rows() {
    if (history_) history_->rows_replacing(*this);
    rows_.clear();
    selected_ = -1;
    notify_structure();
}

const zor_lb::cell_data* zor_lb::find_cell(int row, int col) const {
    const auto& r = row_at(row);
    // Bounded by max_columns rather than column_count(), so cells in hidden columns can be read.
    if (col < 0 || col >= max_columns) throw std::out_of_range("zor_lb column");
    return col < static_cast<int>(r.cells.size()) ? &r.cells[static_cast<std::size_t>(col)] : nullptr;
}

zor_lb::cell_data& zor_lb::cell_at(int row, int col) {
    auto& r = row_at(row);
    if (col < 0 || col >= max_columns) throw std::out_of_range("zor_lb column");
    // Writing column 5 of a row that holds 2 cells adds default cells 2 to 5.
    if (col >= static_cast<int>(r.cells.size())) r.cells.resize(static_cast<std::size_t>(col) + 1);
    return r.cells[static_cast<std::size_t>(col)];
}

std::string zor_lb::cell(int row, int col) const {
    const cell_data* c = find_cell(row, col);
    return c ? c->text : std::string();
}

std::string_view zor_lb::cell_view(int row, int col) const {
    const cell_data* c = find_cell(row, col);
    return c ? std::string_view(c->text) : std::string_view();
}

void zor_lb::set_cell(int row, int col, const std::string& text) {
    set_cell_text(row, col, text);
}

void zor_lb::set_cell_text(int row, int col, std::string_view text) {
    // A missing cell already reads as empty: emptying it stores nothing.
    const cell_data* c = find_cell(row, col);
    if (!text.empty() || c) {
        // The history is told only when the text really differs. The cell is still written and
        // notify_cell is still raised when it does not.
        if (history_ && (!c || c->text != text)) history_->cell_changing(*this, row, col);
        cell_at(row, col).text = text;
    }
    notify_cell(row, col);
}

bool zor_lb::cell_check(int row, int col) const {
    const cell_data* c = find_cell(row, col);
    return c && c->check;
}

void zor_lb::set_cell_check(int row, int col, bool mark) {
    const cell_data* c = find_cell(row, col);
    // Same rule as for text: clearing a mark on a missing cell stores nothing.
    if (mark || c) {
        if (history_ && (!c || c->check != mark)) history_->cell_changing(*this, row, col);
        cell_at(row, col).check = mark;
    }
    notify_cell(row, col);
}

cell_type zor_lb::cell_type_at(int row, int col) const {
    const cell_data* c = find_cell(row, col);
    if (c && c->own_type) return c->type;
    // A per-cell type wins. Past column_count() the result is normal, even for cells that are
    // stored there.
    return col < column_count() ? columns_[static_cast<std::size_t>(col)].type : cell_type::normal;
}

void zor_lb::set_cell_type(int row, int col, cell_type type) {
    if (history_) {
        const cell_data* old = find_cell(row, col);
        // Without a real change no history step is made, but the cell is still stored with
        // own_type set and the view is still notified.
        if (!old || !old->own_type || old->type != type) history_->cell_changing(*this, row, col);
    }
    cell_data& c = cell_at(row, col);
    c.own_type = true;
    c.type = type;
    notify_cell(row, col);
}

void zor_lb::set_selected_row(int row) {
    // Any index out of range becomes -1; selection_changed is raised only when the value actually
    // changes.
    if (row < -1 || row >= row_count()) row = -1;
    if (row == selected_) return;
    selected_ = row;
    selection_changed();
}

std::string zor_lb::getname(int row) const {
    // The page's sname is put in front of the row's Name cell, joined by "-".
    return sname + "-" + cell(row, col_name);
}
std::string zor_lb::getsname(int row) const {
    return cell(row, col_name);
}
std::string zor_lb::getrowname(int row) const {
    return cell(row, col_name);
}
void zor_lb::Putname(const std::string& text, int row) {
    set_cell(row, col_name, text);
}
std::string zor_lb::getrowref(int row) const {
    return cell(row, col_ref);
}
std::string zor_lb::getmname(int row) const {
    // Column 5 is col_meter in the speaker layout.
    return cell(row, 5);
}
void zor_lb::Putmname(const std::string& text, int row) {
    set_cell(row, 5, text);
}

void zor_lb::Setmeter(int row, const std::string& text) {
    // Only the upper bound is checked here; a negative row still throws inside set_cell.
    if (row < row_count()) set_cell(row, 5, text);
}

void zor_lb::Incirow() {
    // Stops at row_count(), one past the last row, which getref reads as the end of the page.
    if (irow_ < row_count()) ++irow_;
}

std::string zor_lb::getirowname() const {
    if (irow_ >= 0 && irow_ < row_count()) return cell(irow_, col_name);
    return {};
}

std::string zor_lb::getdb(int col) const {
    // Out of range, this returns empty text instead of throwing.
    if (irow_ >= 0 && irow_ < row_count()) return cell(irow_, col);
    return {};
}

std::string zor_lb::getref(int col) {
    // Only irow_ == row_count() counts as the end. Any other bad cursor throws inside cell, and an
    // empty cell is read as "0".
    if (irow_ == row_count()) return {};
    std::string text = cell(irow_, col);
    ++irow_;
    return text.empty() ? std::string("0") : text;
}

} // namespace orvel
