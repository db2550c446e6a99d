/*
 * Setters of the control objects. Most first compare the new value with the stored one and return
 * at once when they are equal, so setting the same value again raises nothing. Otherwise they
 * store the value and raise `changed` for the view, then the control's own event (`text_change`,
 * `action` or `change`). Row edits of a list box also report the exact rows touched before
 * `changed`. An out-of-range selection index becomes -1.
 */
#include "base/controls.h"

namespace orvel {

void control::set_caption(const std::string& c) {
    if (caption_ == c) return;
    caption_ = c;
    changed();
}

void control::set_help(const std::string& h) {
    if (help_ == h) return;
    help_ = h;
    changed();
}

void control::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
}

void control::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed();
}

void text_field::set_text(const std::string& t) {
    if (text_ == t) return;
    text_ = t;
    changed();
    text_change();
}

void text_field::set_password(bool p) {
    if (password_ == p) return;
    password_ = p;
    changed();
}

void check_box::set_value(bool v) {
    if (value_ == v) return;
    value_ = v;
    changed();
    action();
}

void popup_menu::add_row(const std::string& row) {
    rows_.push_back(row);
    changed();
}

void popup_menu::delete_all_rows() {
    rows_.clear();
    // Change is raised only when a row was selected: clearing with index 2 raises it, clearing
    // with -1 does not.
    bool had_selection = index_ != -1;
    index_ = -1;
    changed();
    if (had_selection) change();
}

void popup_menu::set_list_index(int index) {
    // Any index outside -1..row_count-1 means no selection. With 3 rows, both 3 and -5 become -1,
    // and the check below then keeps an already empty selection silent.
    if (index < -1 || index >= row_count()) index = -1;
    if (index == index_) return;
    index_ = index;
    changed();
    change();
}

std::string popup_menu::text() const {
    if (index_ < 0 || index_ >= row_count()) return {};
    return rows_[static_cast<std::size_t>(index_)];
}

void list_box::add_row(const std::string& row) {
    rows_.push_back(row);
    rows_inserted(row_count() - 1, 1);
    changed();
}

void list_box::set_rows(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    // The selection is cleared without raising change.
    index_ = -1;
    rows_reset();
    changed();
}

void list_box::insert_row(int index, const std::string& row) {
    // A bad index appends: with 4 rows, index 9 inserts at 4.
    if (index < 0 || index > row_count()) index = row_count();
    rows_.insert(rows_.begin() + index, row);
    rows_inserted(index, 1);
    changed();
}

void list_box::set_row(int index, const std::string& row) {
    rows_.at(static_cast<std::size_t>(index)) = row;
    row_changed(index);
    changed();
}

void list_box::remove_row(int index) {
    // Throws std::out_of_range before erase touches a bad position.
    static_cast<void>(rows_.at(static_cast<std::size_t>(index))); // the bounds check alone
    rows_.erase(rows_.begin() + index);
    // Only a selection now past the end is cleared, silently. With 3 rows, row 2 selected and row
    // 0 removed, the index becomes -1.
    if (index_ >= row_count()) index_ = -1;
    rows_removed(index, 1);
    changed();
}

void list_box::delete_all_rows() {
    rows_.clear();
    index_ = -1;
    rows_reset();
    changed();
}

void list_box::set_list_index(int index) {
    if (index < -1 || index >= row_count()) index = -1;
    if (index == index_) return;
    index_ = index;
    changed();
    change();
}

void window_state::show() {
    if (visible_) return;
    visible_ = true;
    changed();
}

void window_state::hide() {
    if (!visible_) return;
    visible_ = false;
    changed();
}

void window_state::set_title(const std::string& t) {
    if (title_ == t) return;
    title_ = t;
    changed();
}

void window_state::set_modified(bool m) {
    if (modified_ == m) return;
    modified_ = m;
    changed();
}

} // namespace orvel
