#pragma once
// The device-link window model `orvel`: the window itself and the control groups it is made of. Each
// group is a class of its own with the handlers of its controls:
//   transport  the socket, the choice of network interface, the link log and the no-reply alarm
//   discovery  Discover, the device list, the unit chosen and the typed address
//   commands   the command tabs: data blocks and their lamps, setup file, restart, trims
//   unit       the unit fields of the setup file, and SetIP+Name
//   panel      the unit's front panel on the second page, and its meter bridge
// It owns no platform resource: the socket, the timer and the interface list are services handed in,
// and the unit fields of the setup file are a struct it keeps in step with its controls.
#include <string>

#include "base/controls.h"
#include "base/platform.h"
#include "pages/unit_fields.h"
#include "link/command_group.h"
#include "link/discovery_group.h"
#include "link/front_panel_group.h"
#include "link/link_controls.h"
#include "link/link_services.h"
#include "link/link_settings.h"
#include "link/transport_group.h"
#include "link/unit_group.h"

namespace orvel {

// Captions and messages other code (views, tests, orvelctl) refers to.
inline constexpr const char* no_reply_text =
    "Error: 00 - No Reply, try different network interface or set subnet address";
inline constexpr const char* old_unit_text = "Unrecognised Data Format Please update the Orvel S/W";
inline constexpr const char* discover_first_text = "Discover Orvel First";
inline constexpr const char* no_serial_text = "Reply without serial";
inline constexpr const char* unrequested_setup_text = "Unrequested setup file ignored";
inline constexpr const char* different_address_text = "Different IP Address";
/// SetIP+Name refuses a unit name that discovery answers could not carry or a screen could not show.
inline constexpr const char* unit_name_refused_text = "Unit name: no commas or control characters";
/// The status line's word when a command is pressed while units are listed but none is selected.
inline constexpr const char* choose_unit_text = "Choose a unit in the list first";
/// Ends the question listing a block's findings before it is sent.
inline constexpr const char* send_anyway_text = "Send it anyway?";

class orvel_window {
public:
    /// `keys` are the function tables the front panel's keys name their functions from.
    orvel_window(platform& plat, unit_fields& fields, link_services services, link_payloads payloads,
                 link_settings settings = {}, key_tables keys = {});
    orvel_window(const orvel_window&) = delete;
    orvel_window& operator=(const orvel_window&) = delete;

    /// The platform the window's messages, questions and file dialogs go to, so they belong to this
    /// window rather than to the one that made it. It must outlive its use here; the view that sets
    /// it sets back the first one when it goes.
    void set_platform(platform& plat) { plat_ = &plat; }
    platform& plat() const { return *plat_; }
    const link_settings& settings() const { return settings_; }

    window_state window;
    /// Window width: 730 as designed, then 1220 on the key-panel tab and 732 on the other.
    int width() const { return width_; }
    /// The two pages: the link, and the front panel.
    link::tab_panel TabPanel2{"TabPanel2", {"Tab 0", "Tab 1"}};
    label TextArea1{"TextArea1"};
    button BevelButton2{"BevelButton2", "Hide"};

    // The groups; the transport comes first, as it holds the services the others send through.
    transport_group transport;
    discovery_group discovery;
    command_group commands;
    unit_group unit;
    front_panel_group panel;

    /// The Open handler: lays out the lists, binds the socket, logs the result and starts the timer.
    void open();
    /// The Close handler: hides the window; the next `show` starts afresh, as a new window would.
    void close();
    /// Shows the window ("Write to Orvel"); after a close by the user it first returns to the state of
    /// a new window: no units, no selection, version 0, lamps white, no request pending.
    void show();
    void BevelButton2_Action();
    void TabPanel2_Change(int t);

    // The main window's calls after a setup file was read (the unit group's own handlers).
    void Copyip() { unit.Copyip(); }
    void unit_fields_read() { unit.unit_fields_read(); }

private:
    platform* plat_;
    link_settings settings_;
    int width_ = 730;
    bool fresh_on_show_ = false;
};

} // namespace orvel
