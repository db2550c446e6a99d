/*
 * The link controls' setters store their value and raise `changed` for the view; the fill and tab
 * setters raise nothing when the value already holds.
 */
#include "link/link_controls.h"

#include <stdexcept>

namespace orvel::link {

void lamp::set_fill(colour c) {
    if (fill_ == c) return;
    fill_ = c;
    changed();
}

void shape::set_fill(colour c) {
    if (fill_ == c) return;
    fill_ = c;
    changed();
}

void column_list::set_columns(int count, std::vector<std::string> headings, std::string widths) {
    column_count_ = count;
    headings_ = std::move(headings);
    widths_ = std::move(widths);
    changed();
}

const std::string& column_list::cell(int row, int column) const {
    static const std::string empty;
    const auto& cells = rows_.at(static_cast<std::size_t>(row));
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return empty;
    return cells[static_cast<std::size_t>(column)];
}

void column_list::add_row(std::vector<std::string> cells) {
    rows_.push_back(std::move(cells));
    const int row = row_count() - 1;
    // try_emplace keeps the first row for a repeated key, so find_row returns the earliest such
    // row; a row shorter than the key column is filed under empty text.
    keys_.try_emplace(cell(row, key_column_), row);
    rows_appended(row, 1);
    changed();
}

void column_list::delete_all_rows() {
    rows_.clear();
    keys_.clear();
    bool had_selection = index_ != -1;
    index_ = -1;
    rows_reset();
    changed();
    // change follows changed, and only when a row had been selected, as in set_list_index.
    if (had_selection) change();
}

int column_list::find_row(const std::string& value) const {
    auto it = keys_.find(value);
    return it == keys_.end() ? -1 : it->second;
}

void column_list::set_key_column(int column) {
    key_column_ = column;
    keys_.clear();
    for (int row = 0; row < row_count(); ++row)
        keys_.try_emplace(cell(row, column), row);
}

void column_list::set_list_index(int index) {
    // Any index outside -1 to row_count()-1 becomes -1: for example 5 on a three-row list clears
    // the selection.
    if (index < -1 || index >= row_count()) index = -1;
    if (index == index_) return;
    index_ = index;
    changed();
    change();
}

void tab_panel::set_value(int v) {
    if (v == value_) return;
    value_ = v;
    changed();
}

} // namespace orvel::link
