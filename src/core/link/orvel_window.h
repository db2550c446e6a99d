#pragma once
// The device-link window model. For now it holds what the setup file reads and writes: the serial of
// the unit last worked with, the address and unit-name fields, and the labels showing the saved values.
// The controls are kept in step with the configuration's unit fields both ways.
#include <string>

#include "base/controls.h"
#include "pages/unit_fields.h"

namespace orvel {

class orvel_window {
public:
    explicit orvel_window(unit_fields& unit);
    orvel_window(const orvel_window&) = delete;
    orvel_window& operator=(const orvel_window&) = delete;

    window_state window;

    /// The Serial No. text of the unit last selected (the configuration's).
    std::string& serialnumber;
    /// Address field (IPv4 text) and unit-name field.
    text_field orvelip{"orvelip"};
    text_field Tunit{"Tunit"};
    /// Labels showing the address and name read from the setup file; no address reads "0.0.0.0".
    label lastip{"lastip", "0.0.0.0"};
    label lastname{"lastname"};

    /// Copies the saved address and name into the editable fields.
    void Copyip();
    /// A setup file was read into the unit fields: the labels show its saved address and name.
    void unit_fields_read();

private:
    unit_fields& unit_;
};

} // namespace orvel
