#pragma once
// The trim list of the "Trims" tab: 24 named trims of the unit's internal paths, two columns
// ("Name", "Trim Val"). Its row index is the trim's position in the trims block.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/controls.h"

namespace orvel {

class edit_history;

/// The highest trim a cell takes when typed: 255 is the unit's "no trim", which an empty cell sends.
inline constexpr int typed_trim_max = 254;

/// A trim as typed into a "Trim Val" or "Trim dB" cell: nothing, or a whole number 0 to 254. Blanks
/// around it are dropped and the number comes back in plain decimal ("007" is "7"); any other text
/// gives nothing. Cells read from a file are not held to this.
std::optional<std::string> typed_trim(std::string_view text);

/// What the status line says when a typed trim is refused: "Trim dB 300 refused: ...".
std::string trim_refusal(std::string_view heading, std::string_view text);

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
    /// A trim typed into the "Trim Val" cell of a row: stored as typed_trim gives it, true; or refused,
    /// the cell left as it was and the refusal raised through `status`, false. A bad row throws
    /// std::out_of_range.
    bool Edit_trim(int row, std::string_view text);
    /// A word for the status line after a typed trim: the refusal, or empty text once one is taken.
    signal<const std::string&> status;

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
