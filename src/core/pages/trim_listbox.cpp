/*
 * Keeps the 24-row trim list and the rules for typing into it: each row holds a fixed name and a
 * trim text. Typed text goes through typed_trim, which either normalises it or refuses it, and a
 * refusal is reported through `status`. Accepted text goes through set_cell, which tells the edit
 * history before it stores anything and raises cell_changed afterwards. gettrim turns a stored
 * trim cell into the byte that is sent to the unit.
 */
#include "pages/trim_listbox.h"

#include <stdexcept>

#include "base/subr.h"
#include "pages/edit_history.h"

namespace orvel {

// clang-format off
const std::array<const char*, trim_listbox::trim_count> trim_listbox::names{
    "SLS",      "Cue 1",    "Cue 2",    "H/P\xE2\x88\x82", "Not used", "Int Talk",
    "Ext Talk", "Listen 1", "Listen 2", "AFL",             "Dim",      "Main I/P",
    "Alt I/P",  "I/P 1",    "I/P 2",    "I/P 3",           "I/P 4",    "Sum",
    "Mono",     "5.1 Sur",  "7.1 Sur",  "Cal A",           "Cal B",    "User Sur"};
// clang-format on

std::optional<std::string> typed_trim(std::string_view text) {
    const std::string_view t = subr::trim_view(text);
    // Empty or all-blank input is accepted as an empty trim, which is how a cell says "no trim".
    if (t.empty()) return std::string();
    int value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking after every digit keeps the value from overflowing on long input and ends the
        // loop early: "255" is refused at its third digit, while "007" stays 0, 0, 7 and comes
        // back as "7".
        if (value > typed_trim_max) return std::nullopt;
    }
    return subr::str(value);
}

std::string trim_refusal(std::string_view heading, std::string_view text) {
    std::string word(heading);
    word += " \"";
    word += text;
    word += "\" refused: a trim is a whole number from 0 to ";
    word += subr::str(typed_trim_max);
    word += ", or empty for none";
    return word;
}

trim_listbox::trim_listbox() : control("lb_trim") {
    Open();
}

void trim_listbox::Open() {
    // The history is told before the rows are cleared so it can keep the old rows; the constructor
    // runs this before any history is attached.
    if (history_) history_->rows_replacing(*this);
    rows_.clear();
    for (const char* name : names)
        rows_.push_back(row_data{name, std::string()});
    structure_changed();
}

std::string trim_listbox::heading(int col) const {
    switch (col) {
    case name_column:
        return "Name";
    case trim_column:
        return "Trim Val";
    default:
        throw std::out_of_range("trim_listbox column");
    }
}

void trim_listbox::check(int row, int col) const {
    if (row < 0 || row >= row_count()) throw std::out_of_range("trim_listbox row");
    if (col < 0 || col >= column_count) throw std::out_of_range("trim_listbox column");
}

const std::string& trim_listbox::cell(int row, int col) const {
    check(row, col);
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void trim_listbox::set_cell(int row, int col, const std::string& text) {
    check(row, col);
    auto& c = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Unchanged text records no history step and raises no cell_changed.
    if (c == text) return;
    if (history_) history_->cell_changing(*this, row, col);
    c = text;
    cell_changed(row, col);
}

bool trim_listbox::Edit_trim(int row, std::string_view text) {
    check(row, trim_column);
    const auto trim = typed_trim(text);
    if (!trim) {
        status(trim_refusal(heading(trim_column), text));
        return false;
    }
    // Only accepted text is stored; a refusal leaves the cell untouched.
    set_cell(row, trim_column, *trim);
    // Empty status text clears an earlier refusal from the status line.
    status(std::string());
    return true;
}

void trim_listbox::swap_cell(int row, int col, std::string& text) {
    check(row, col);
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].swap(text);
}

std::uint8_t trim_listbox::gettrim(int row) const {
    if (row < 0 || row >= row_count()) return 255;
    const auto& text = cell(row, trim_column);
    // File-read cells skip typed_trim, so the text here may hold values above 254.
    if (text.empty()) return 255;
    return subr::low_byte(text);
}

} // namespace orvel
