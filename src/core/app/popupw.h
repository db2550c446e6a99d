#pragma once
// The assignment pop-up: a small floating window whose list offers the levels or the inserts that can
// be put into one cell of a page. The main window fills it, shows it at the mouse and does the
// assignment when "Assign" is pressed (popclose).
#include <string>

#include "base/controls.h"

namespace orvel {

class main_window;

class popupw {
public:
    static constexpr int width = 169;
    static constexpr int height = 64;

    explicit popupw(main_window& owner);

    window_state window;
    popup_menu pop{"pop"};
    button kcancel{"kcancel", "Cancel"};
    button kassign{"kassign", "Assign"};
    /// Top-left corner in screen coordinates.
    int left = 0;
    int top = 0;

    /// Hides the window; nothing is assigned and the window is kept for the next request.
    void kcancel_Action();
    /// Hands the selected entry to the main window, which assigns it and closes this window.
    void kassign_Action();

    /// Hides the window for good: the main window makes a new one for the next request.
    void close();
    bool closed() const { return closed_; }

private:
    main_window& owner_;
    bool closed_ = false;
};

} // namespace orvel
