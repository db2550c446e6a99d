#include "link/orvel_window.h"

namespace orvel {

namespace {

constexpr const char* help_text =
    "Click Discover to find the units; try twice if nothing appears. Discovery reaches every unit, and "
    "each unit answers twice: once to every computer on the network, which not every computer receives "
    "on the Default interface (Wi-Fi often swallows it: disable Wi-Fi and press refresh), and once to "
    "this computer's address, which arrives only when this computer is on the unit's subnet. So two or "
    "three replies may appear. With no reply at all, put the unit's address on this computer's subnet "
    "by other means, type it under IP Address - If Known, and try again.\n"
    "When every unit is found: select a unit, set its name and address if needed, then send the ZOR "
    "I/O map, then the input, output and meter names.\n"
    "Copy Saved copies the address and name saved in the setup file into the fields used by "
    "SetIP+Name.";

} // namespace

orvel_window::orvel_window(platform& plat, unit_fields& fields, link_services services,
                           link_payloads payloads, link_settings settings, key_tables keys)
    : transport(*this, services), discovery(*this), commands(*this, std::move(payloads)),
      unit(*this, fields, settings.access_code), panel(std::move(keys)), plat_(&plat),
      settings_(std::move(settings)) {
    window.set_title("Orvel");
    TextArea1.set_text(help_text);
    BevelButton2.action.connect([this] { BevelButton2_Action(); });
}

void orvel_window::open() {
    discovery.lb2_Open();
    unit.tpassword_Open();
    transport.open();
}

void orvel_window::close() {
    fresh_on_show_ = true;
    window.hide();
}

void orvel_window::BevelButton2_Action() {
    // The user put the window away: like closing it, the next "Write to Orvel" starts with no unit
    // selected, so no command goes to a unit picked before without a new Discover.
    close();
}

void orvel_window::show() {
    if (fresh_on_show_) {
        // Back to the state of a new window.
        discovery.reset();
        commands.reset();
        transport.reset();
    }
    fresh_on_show_ = false;
    window.show();
}

void orvel_window::TabPanel2_Change(int t) {
    TabPanel2.set_value(t);
    int w = t == 1 ? 1220 : 732;
    if (w == width_) return;
    width_ = w;
    window.changed();
}

} // namespace orvel
