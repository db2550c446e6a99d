#include "app/wm_names.h"

#include "base/subr.h"
#include "app/main_window.h"

namespace orvel {

const char* const WM_names::help_text =
    "You must insert the channel count for every card that you use. Specifying the Input/Output names and "
    "offset is not essential but will help in configuring the system and will reduce mistakes.\n\n"
    "Checking the A2D will select input module accessed by the [micline] user key.\n\n"
    "Checking the D2A modules will enable the setting of the 0dBfs level from the setup menu.";

WM_names::WM_names(main_window& owner, port_map& map) : lb_names(map), owner_(owner) {
    window.set_title("Set Module Names");
    TextArea1.set_text(help_text);
    BevelButton1.action.connect([this] { BevelButton1_Action(); });
    BevelButton2.action.connect([this] { BevelButton2_Action(); });
    KClear.action.connect([this] { KClear_Action(); });
}

void WM_names::Open() {
    if (opened_) return;
    opened_ = true;
    lb_names_Open();
}

void WM_names::lb_names_Open() {
    Clearlb();
}

void WM_names::Clearlb() {
    edit_history::transaction step(owner_.history(), "Module Names");
    lb_names.lay_defaults();
    owner_.init_names();
}

bool WM_names::lb_names_CellClick(int row, int col) {
    // Only the module rows have the boxes; a click on the empty cells beside a fixed port must not
    // overwrite that port's names and channel count.
    if (lb_names.cell_type_at(row, col) != cell_type::check_box) return false;
    if (col == port_map::col_a2d) {
        // One analogue input module at most.
        for (int i = 0; i < lb_names.row_count(); ++i)
            if (i != row) lb_names.set_cell_check(i, port_map::col_a2d, false);
        lb_names.set_cell(row, port_map::col_in_name, "Alg I/P");
        lb_names.set_cell(row, port_map::col_out_name, "N/A");
        lb_names.set_cell(row, port_map::col_channels, "8");
    } else if (col == port_map::col_d2a) {
        lb_names.set_cell(row, port_map::col_in_name, "N/A");
        lb_names.set_cell(row, port_map::col_out_name, "Alg O/P");
        lb_names.set_cell(row, port_map::col_channels, "8");
    }
    return false;
}

bool WM_names::lb_names_SortColumn(int) {
    return true;
}

void WM_names::lb_names_Click(int row, int col) {
    edit_history::transaction step(owner_.history(), "Module Names", edit_history::join::same_name);
    if (lb_names_CellClick(row, col)) return;
    if (lb_names.cell_type_at(row, col) == cell_type::check_box)
        lb_names.set_cell_check(row, col, !lb_names.cell_check(row, col));
}

bool WM_names::lb_names_Edit(int row, int col, const std::string& text) {
    // A port name goes into the setup file at the start of a pallet row, where "[" opens a section
    // and "<" a page tag.
    if ((col == port_map::col_out_name || col == port_map::col_in_name) && !text.empty() &&
        (text[0] == '[' || text[0] == '<')) {
        owner_.plat().message(name_start_text, message_kind::warning);
        return false;
    }
    if (col == port_map::col_channels && row >= 0 && row < lb_names.row_count()) {
        const auto most = port_map::max_channels(row);
        if (subr::val(text) > most) {
            owner_.plat().message(lb_names.cell(row, port_map::col_port) + " has at most " + subr::str(most) +
                                      " channels",
                                  message_kind::warning);
            return false;
        }
    }
    edit_history::transaction step(owner_.history(), "Module Names", edit_history::join::same_name);
    lb_names.set_cell(row, col, text);
    return true;
}

void WM_names::BevelButton1_Action() {
    // The edits since the window was shown and the press that puts them into the pop-ups are one step
    // (a cell still being edited is stored when the button takes the focus), together with whatever
    // the rebuilt pop-ups and the hidden window set off.
    {
        edit_history::transaction step(owner_.history(), "Module Names", edit_history::join::same_name);
        owner_.init_names();
        window.hide();
    }
    owner_.history().seal();
}

void WM_names::BevelButton2_Action() {
    window.hide();
    owner_.history().seal();
}

void WM_names::KClear_Action() {
    Clearlb();
}

} // namespace orvel
