#pragma once
// The device-link window model.
#include <string>

#include "app/controls.h"

namespace orvel {

class main_window;

class orvel_window {
public:
    explicit orvel_window(main_window& owner) : owner_(owner) {}
    window_state window;

    // Fields the setup file reads and writes.
    std::string serialnumber;
    std::string orvelip;
    std::string Tunit;
    std::string lastip;
    std::string lastname;
    std::string Copyip;

private:
    [[maybe_unused]] main_window& owner_;
};

} // namespace orvel
