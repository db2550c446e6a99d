/*
 * Maps the I/O ports to ranges of global channel references. There are port_count rows: module
 * rows, each 64 channels wide (base row × 64), then fixed digital ports whose bases come from a
 * table. Every cell has text and a check flag, and all access goes through the bounds-checked
 * at(). set_cell and set_cell_check tell the history object before they change a cell and call
 * cell_changed after. lay_defaults rebuilds all rows the same way, using rows_replacing and
 * structure_changed. Check_ref turns a port and channel into a reference, limited by the port's
 * channel-count text.
 */
#include "pages/port_map.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/subr.h"
#include "pages/edit_history.h"

namespace orvel {

namespace {

// Default text for one row. An empty string leaves that cell blank.
struct default_port {
    const char* label;
    const char* channels;
    const char* offset;
};

// clang-format off
const default_port default_ports[port_map::port_count] = {
    {"Module 1", "", ""},          {"Module 2", "", ""},           {"Module 3", "", ""},
    {"Module 4", "", ""},          {"Module 5", "", ""},           {"Module 6", "", ""},
    {"Module 7", "", ""},          {"Module 8", "", ""},           {"AES", "16", ""},
    {"Protools HD-1", "32", ""},   {"Protools HD-2", "32", "32"},  {"Madi Coax", "64", ""},
    {"Madi 2/Hotlink1", "128", ""}, {"Madi 3/Hotlink2", "128", ""}, {"Dante", "64", ""},
};
// clang-format on

// Bases of the fixed digital ports, rows 8 to 14.
constexpr std::int32_t fixed_bases[] = {512, 528, 560, 592, 656, 784, 912};

} // namespace

// The channels, offset and A/D columns are centred. Every other column uses normal alignment.
alignment port_map::column_alignment(int col) {
    return col == col_channels || col == col_offset || col == col_a2d ? alignment::centre : alignment::normal;
}

// The editable columns are the contiguous range from col_out_name to col_offset, so the order of
// the column constants matters.
bool port_map::column_editable(int col) {
    return col >= col_out_name && col <= col_offset;
}

// For a module row, row × 64; for example, row 3 gives 192. For the other rows, fixed_bases gives
// the value, and a row outside 0 to port_count-1 throws.
std::int32_t port_map::base(int row) {
    if (row < 0 || row >= port_count) throw std::out_of_range("port_map base");
    if (row < module_count) return row * 64;
    return fixed_bases[row - module_count];
}

// The room up to the next port's base. For example, 528 - 512 = 16 for the first fixed port. The
// last row is measured up to 976, one below the first sum bus, so it gets 976 - 912 = 64.
std::int32_t port_map::max_channels(int row) {
    constexpr std::int32_t first_sum_bus = 977;
    const std::int32_t next = row + 1 < port_count ? base(row + 1) : first_sum_bus - 1;
    return next - base(row);
}

// Both indexes are checked before the row is looked up. The non-const overload reuses this one
// through const_cast.
const port_map::cell_data& port_map::at(int row, int col) const {
    if (row < 0 || row >= row_count()) throw std::out_of_range("port_map row");
    if (col < 0 || col >= column_count) throw std::out_of_range("port_map column");
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

port_map::cell_data& port_map::at(int row, int col) {
    return const_cast<cell_data&>(static_cast<const port_map&>(*this).at(row, col));
}

// Exchanges a whole cell without calling the history object or cell_changed. The caller has to
// handle both.
void port_map::swap_cell(int row, int col, cell_data& cell) {
    std::swap(at(row, col), cell);
}

std::string port_map::cell(int row, int col) const {
    return at(row, col).text;
}

// Writing the same text is a no-op, with no history entry and no notification. Otherwise the
// history object is called while the cell still holds the old text, and cell_changed is called
// after the change.
void port_map::set_cell(int row, int col, const std::string& text) {
    auto& c = at(row, col);
    if (c.text == text) return;
    if (history_) history_->cell_changing(*this, row, col);
    c.text = text;
    cell_changed(row, col);
}

bool port_map::cell_check(int row, int col) const {
    return at(row, col).check;
}

void port_map::set_cell_check(int row, int col, bool mark) {
    auto& c = at(row, col);
    if (c.check == mark) return;
    if (history_) history_->cell_changing(*this, row, col);
    c.check = mark;
    cell_changed(row, col);
}

// at() is called only for its bounds check. A cell is a check box only in the A/D or D/A column of
// a row whose check_boxes flag is set; lay_defaults sets that flag on the module rows.
cell_type port_map::cell_type_at(int row, int col) const {
    at(row, col);
    bool box = rows_[static_cast<std::size_t>(row)].check_boxes && (col == col_a2d || col == col_d2a);
    return box ? cell_type::check_box : cell_type::normal;
}

// The history object is told before the rows are cleared. Check flags of the A/D and D/A cells are
// not set here, so they start false.
void port_map::lay_defaults() {
    if (history_) history_->rows_replacing(*this);
    rows_.clear();
    for (const auto& p : default_ports) {
        row_data r;
        r.cells[col_port].text = p.label;
        r.cells[col_channels].text = p.channels;
        r.cells[col_offset].text = p.offset;
        rows_.push_back(r);
    }
    for (int i = 0; i < module_count; ++i)
        rows_[static_cast<std::size_t>(i)].check_boxes = true;
    structure_changed();
}

std::int32_t port_map::Check_ref(int port, long long channel) const {
    // The limit is one past the channel count; a count of -1 stands for an eight-channel card.
    double limit = std::trunc(subr::val(cell(port, col_channels)) + 1);
    if (limit == 0) limit = 9;
    // Only the upper bound is tested: a channel of 0 or below gives base + channel, and each caller
    // decides what a result below 1 means.
    if (static_cast<double>(channel) >= limit) return -1;
    // For example, a base of 512 and channel 5 give 517, when the port's channel text is at least
    // "5".
    const long long ref = base(port) + channel;
    // A count typed far beyond any port must not carry a reference past the 32-bit range.
    if (ref > std::numeric_limits<std::int32_t>::max()) return -1;
    if (ref < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(ref);
}

std::int32_t port_map::offset(int port) const {
    return subr::ival(cell(port, col_offset));
}

// Returns the highest row whose A/D cell is checked, or 0 when none is. So a result of 0 can mean
// either that only row 0 is checked or that no row is.
int port_map::last_a2d_row() const {
    int a = 0;
    for (int i = 0; i < row_count(); ++i)
        if (rows_[static_cast<std::size_t>(i)].cells[col_a2d].check) a = i;
    return a;
}

} // namespace orvel
