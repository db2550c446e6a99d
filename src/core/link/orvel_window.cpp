#include "link/orvel_window.h"

namespace orvel {

orvel_window::orvel_window(unit_fields& unit) : serialnumber(unit.serialnumber), unit_(unit) {
    orvelip.set_text(unit_.address);
    Tunit.set_text(unit_.name);
    unit_fields_read();
    orvelip.text_change.connect([this] { unit_.address = orvelip.text(); });
    Tunit.text_change.connect([this] { unit_.name = Tunit.text(); });
    lastip.changed.connect([this] { unit_.saved_address = lastip.text(); });
    lastname.changed.connect([this] { unit_.saved_name = lastname.text(); });
}

void orvel_window::Copyip() {
    orvelip.set_text(lastip.text());
    Tunit.set_text(lastname.text());
}

void orvel_window::unit_fields_read() {
    lastip.set_text(unit_.saved_address);
    lastname.set_text(unit_.saved_name);
}

} // namespace orvel
