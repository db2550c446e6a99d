#pragma once
// Discovery and the device list, on the device-link window's first page: the Discover key, the units
// heard, the unit chosen among them, and the address typed under "IP Address - If Known".
#include <cstdint>
#include <string>

#include "base/controls.h"
#include "link/link_controls.h"
#include "link/reply_parser.h"

namespace orvel {

class orvel_window;

class discovery_group {
public:
    explicit discovery_group(orvel_window& owner);
    discovery_group(const discovery_group&) = delete;
    discovery_group& operator=(const discovery_group&) = delete;

    /// Units heard, one row each: device, Unit Name, Format, IP Address, Build Date, Serial No. and,
    /// hidden in column 6, the raw serial.
    link::column_list lb2{"lb2"};
    button ksend{"ksend", "Discover"};
    group_box ip_group{"ip_group", "IP Address - If Known"};
    text_field ip1{"ip1"};
    link::lamp led_ip{"led_ip"};
    /// The unit the commands go to: name, address and serial as 20 hex digits; empty while none is
    /// selected. Shown above the command tabs.
    label lselected{"lselected"};
    /// The window's status line: why a command did not go (no unit chosen among several).
    label lstatus{"lstatus"};

    /// Data-format version of the selected unit; orvelctl sets it as a click on the device list would.
    std::int32_t orveldataformat = 0;
    /// The typed address when it is valid, else empty; Tx_udp sends a copy of each datagram there.
    const std::string& suggestedip() const { return suggestedip_; }
    /// Ticks after Discover during which a new unit's answer selects its row (the user's own discovery);
    /// later answers, such as another computer's discovery answered by broadcast, only add rows.
    static constexpr std::int32_t discovery_ticks = 8;

    void ksend_Action();
    /// Ends the Discover early: answers still to come are listed but select nothing, so the unit a
    /// script has selected stays selected.
    void end_discovery() { discovering_ = false; }
    void Setipaddress(const std::string& a);
    void lb2_Open();
    /// A click on the device list; a row outside the list selects nothing and changes no field.
    void lb2_CellClick(int row, int column);
    /// Selects row `row` of the device list as the unit chosen (as a click does, without its fields):
    /// later answers to the same Discover leave the choice alone.
    void choose_unit(int row);
    void ip1_TextChange();

    // --- for the window and its other groups ---
    /// A unit's answer to a discovery, heard from `source_address`.
    void heard(const link::discovery_reply& r, const std::string& source_address);
    /// One timer tick: the user's own discovery ends `discovery_ticks` after Discover.
    void tick();
    /// The raw serial of the selected row; nothing (and "Discover Orvel First", or the status line's
    /// word when units are listed) when none is selected.
    const std::string* selected_serial();
    /// The selected unit's name for a question, its serial digits when it has none.
    std::string selected_name() const;
    /// As a new window: no units, no selection, version 0, no typed address.
    void reset();

private:
    void selected_changed();

    orvel_window& owner_;
    std::string suggestedip_;
    /// The user chose a unit in the list since the last Discover.
    bool unit_picked_ = false;
    bool discovering_ = false;
    /// Ticks left of the user's own discovery while `discovering_`.
    std::int32_t discovery_left_ = 0;
    /// "Different IP Address" was shown since the last Discover.
    bool address_warned_ = false;
};

} // namespace orvel
