#pragma once
// The port-names window "Set Module Names": the router port map.
#include "app/controls.h"

namespace orvel {

class main_window;

class WM_names {
public:
    explicit WM_names(main_window& owner) : owner_(owner) {}
    window_state window;
    /// The view opened for the first time.
    void Open();

private:
    main_window& owner_;
    bool opened_ = false;
};

} // namespace orvel
