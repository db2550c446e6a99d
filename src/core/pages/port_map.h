#pragma once
// The router port map: one row per router port (the eight modules, then AES, the two Protools HD ports,
// the three MADI/Hotlink ports and Dante), with the names, channel count, display offset and analogue
// flags the engineer enters. A port and a channel number give a router reference: base of the port plus
// the channel counted from 1. Row and column indices out of range throw std::out_of_range.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/signal.h"
#include "pages/zor_lb.h"

namespace orvel {

class edit_history;

class port_map {
public:
    enum column : int {
        col_port = 0,
        col_out_name = 1,
        col_channels = 2,
        col_in_name = 3,
        col_offset = 4,
        col_a2d = 5,
        col_d2a = 6,
    };
    static constexpr int column_count = 7;
    static constexpr int port_count = 15;
    /// Rows 0 to 7 are the modules; only they carry the A2D and D2A check boxes.
    static constexpr int module_count = 8;
    static constexpr std::array<const char*, column_count> headings{
        "Port", "Output Name", "Channels", "Input Name", "Offset", "A2D", "D2A"};
    /// Widths of the first six columns; the last takes the rest.
    static constexpr const char* column_widths = "20%,20%,13%,20%,9%,9%";

    static alignment column_alignment(int col);
    /// Columns 1 to 4 are edited in place.
    static bool column_editable(int col);
    /// Reference base of a port row: 64 per module, then 512, 528, 560, 592, 656, 784, 912.
    static std::int32_t base(int row);
    /// Most channels a port row can have before its references run into the next port's (or, for the
    /// last port, into the unit's sum busses at 977).
    static std::int32_t max_channels(int row);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int last_index() const { return row_count() - 1; }
    std::string cell(int row, int col) const;
    void set_cell(int row, int col, const std::string& text);
    bool cell_check(int row, int col) const;
    void set_cell_check(int row, int col, bool mark);
    /// check_box for the A2D and D2A cells of the module rows, normal elsewhere.
    cell_type cell_type_at(int row, int col) const;

    /// Replaces every row by the default table: the fifteen ports with the default channel counts and offset.
    void lay_defaults();

    /// Reference of a port's channel: base + channel, or -1 when the channel is past the port's count.
    /// Channels below 1 are not refused here (they give base + channel); the callers decide.
    std::int32_t Check_ref(int port, long long channel) const;
    /// Display offset of a port ("Offset" read as a number).
    std::int32_t offset(int port) const;
    /// Index of the last row whose A2D box is checked, 0 when none is.
    int last_a2d_row() const;

    /// Rows were added or removed: redraw everything.
    signal<> structure_changed;
    /// One cell's text or mark changed.
    signal<int, int> cell_changed;

    // --- storage, for the edit history: the calls that change it here tell neither the history nor the
    // view; the history applies its steps through them and then tells the views itself ---
    struct cell_data {
        std::string text;
        bool check = false;
        bool operator==(const cell_data&) const = default;
    };
    struct row_data {
        std::array<cell_data, column_count> cells;
        bool check_boxes = false;
        bool operator==(const row_data&) const = default;
    };
    /// The map tells h of every change before it makes it; nullptr: nobody.
    void set_history(edit_history* h) { history_ = h; }
    const std::vector<row_data>& rows() const { return rows_; }
    void swap_rows(std::vector<row_data>& rows) { rows_.swap(rows); }
    const cell_data& at(int row, int col) const;
    void swap_cell(int row, int col, cell_data& cell);

private:
    cell_data& at(int row, int col);

    std::vector<row_data> rows_;
    /// Told of every change before it is made; null when nothing records.
    edit_history* history_ = nullptr;
};

} // namespace orvel
