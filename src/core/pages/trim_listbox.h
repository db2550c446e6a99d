#pragma once
// The trim list of the "Trims" tab: 24 named trims of the unit's internal paths, two columns
// ("Name", "Trim Val"). Its row index is the trim's position in the trims block.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/controls.h"

namespace orvel {

class edit_history;

class trim_listbox : public control {
public:
    static constexpr int name_column = 0;
    static constexpr int trim_column = 1;
    static constexpr int column_count = 2;
    static constexpr int trim_count = 24;

    /// Names of the trims, in row order.
    static const std::array<const char*, trim_count> names;

    /// Builds the list as opened: the 24 named rows with empty trims.
    trim_listbox();

    /// Deletes all rows and adds the 24 named rows with empty trims.
    void Open();

    int row_count() const { return static_cast<int>(rows_.size()); }
    int last_index() const { return row_count() - 1; }
    std::string heading(int col) const;
    /// Cell text; a bad row or column throws std::out_of_range.
    const std::string& cell(int row, int col) const;
    void set_cell(int row, int col, const std::string& text);

    /// The trim byte of a row: the cell's whole number cut to its low 8 bits, 255 when the row does
    /// not exist or its trim cell is empty.
    std::uint8_t gettrim(int row) const;

    /// The rows were rebuilt: redraw everything.
    signal<> structure_changed;
    /// One cell changed.
    signal<int, int> cell_changed;

    // --- storage, for the edit history: the calls that change it here tell neither the history nor the
    // view; the history applies its steps through them and then tells the views itself ---
    using row_data = std::array<std::string, column_count>;
    /// The list tells h of every change before it makes it; nullptr: nobody.
    void set_history(edit_history* h) { history_ = h; }
    const std::vector<row_data>& rows() const { return rows_; }
    void swap_rows(std::vector<row_data>& rows) { rows_.swap(rows); }
    /// A bad row or column throws std::out_of_range.
    void swap_cell(int row, int col, std::string& text);

private:
    /// Throws std::out_of_range unless (row, col) is a cell of the list.
    void check(int row, int col) const;

    std::vector<row_data> rows_;
    /// Told of every change before it is made; null when nothing records.
    edit_history* history_ = nullptr;
};

} // namespace orvel
