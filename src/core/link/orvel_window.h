#pragma once
// The device-link window model. For now it holds what the setup file reads and writes: the serial of
// the unit last worked with, the address and unit-name fields, and the labels showing the saved values.
#include <string>

#include "base/controls.h"

namespace orvel {

class main_window;

class orvel_window {
public:
    explicit orvel_window(main_window& owner) : owner_(owner) {}
    window_state window;

    /// The 10 raw bytes of the selected unit's serial.
    std::string serialnumber;
    /// Address field (IPv4 text) and unit-name field.
    text_field orvelip{"orvelip"};
    text_field Tunit{"Tunit"};
    /// Labels showing the address and name read from the setup file; no address reads "0.0.0.0".
    label lastip{"lastip", "0.0.0.0"};
    label lastname{"lastname"};

    /// Copies the saved address and name into the editable fields.
    void Copyip() {
        orvelip.set_text(lastip.text());
        Tunit.set_text(lastname.text());
    }

private:
    [[maybe_unused]] main_window& owner_;
};

} // namespace orvel
