#pragma once
// The pallet dialog "Add to Pallet".
#include "app/controls.h"

namespace orvel {

class main_window;

class pallet_w {
public:
    explicit pallet_w(main_window& owner) : owner_(owner) {}
    window_state window;

private:
    [[maybe_unused]] main_window& owner_;
};

} // namespace orvel
