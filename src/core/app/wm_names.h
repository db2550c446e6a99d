#pragma once
// The port-names window "Set Module Names": the router port map `lb_names` (the configuration's) with
// its "Update", "Hide" and "Clear" buttons. The window has no close button; it is left with its own
// buttons.
#include "base/controls.h"
#include "pages/port_map.h"

namespace orvel {

class main_window;

class WM_names {
public:
    WM_names(main_window& owner, port_map& map);
    WM_names(const WM_names&) = delete;
    WM_names& operator=(const WM_names&) = delete;

    static constexpr int width = 508;
    static constexpr int height = 497;
    static const char* const help_text;
    static constexpr const char* name_start_text = "A port name cannot start with \"[\" or \"<\"";

    window_state window;
    port_map& lb_names;
    button BevelButton1{"BevelButton1", "Update"};
    button BevelButton2{"BevelButton2", "Hide"};
    button KClear{"KClear", "Clear"};
    label TextArea1{"TextArea1"};

    /// The window is shown for the first time: runs the list's open handler once.
    void Open();
    void lb_names_Open();
    /// The click rule of the table; false: the click goes on to the default handling.
    bool lb_names_CellClick(int row, int col);
    /// Heading clicks never sort; always true.
    bool lb_names_SortColumn(int col);
    /// What the view calls for a click on a cell: the click rule, then, unless it consumed the click,
    /// the default handling (a check-box cell toggles its mark).
    void lb_names_Click(int row, int col);

    /// A cell edited in place: stores the text, or refuses a channel count that the port's references
    /// cannot hold (it would address the next port) with a message. True when stored.
    bool lb_names_Edit(int row, int col, const std::string& text);

    void BevelButton1_Action();
    void BevelButton2_Action();
    void KClear_Action();

    /// Lays the default table and rebuilds the destination pop-ups of the main window.
    void Clearlb();

private:
    main_window& owner_;
    bool opened_ = false;
};

} // namespace orvel
