// Discovery, the replies, the device list and the typed address.
#include "link/discovery_group.h"

#include "base/subr.h"
#include "base/text.h"
#include "link/commands.h"
#include "link/orvel_window.h"

namespace orvel {

discovery_group::discovery_group(orvel_window& owner) : owner_(owner) {
    // Units are told apart by their raw serial (column 6).
    lb2.set_key_column(6);
    ip1.text_change.connect([this] { ip1_TextChange(); });
    lb2.change.connect([this] { selected_changed(); });
    ksend.action.connect([this] { ksend_Action(); });
}

void discovery_group::lb2_Open() {
    lb2.set_columns(6, {"device", "Unit Name", "Format", "IP Address", "Build Date", "Serial No."},
                    "100,80,60,110,90,210,80");
}

void discovery_group::reset() {
    lb2.delete_all_rows();
    lstatus.set_text("");
    unit_picked_ = false;
    orveldataformat = 0;
    discovering_ = false;
    ip1.set_text("");
}

void discovery_group::ksend_Action() {
    lb2.delete_all_rows();
    unit_picked_ = false;
    lstatus.set_text("");
    owner_.transport.Tx_udp(link::token::dev);
    discovering_ = true;
    discovery_left_ = discovery_ticks;
    address_warned_ = false;
    owner_.commands.clear_lamps();
}

void discovery_group::tick() {
    if (discovering_ && --discovery_left_ == 0) discovering_ = false;
}

void discovery_group::heard(const link::discovery_reply& r, const std::string& source_address) {
    if (!r.complete) {
        owner_.transport.log(no_serial_text);
        return;
    }
    // A unit answers twice (broadcast and unicast): the serial, byte for byte, says it is known.
    if (lb2.find_row(r.serial) >= 0) return;
    lb2.add_row({r.device, r.unit_name, r.format, source_address, r.build_date, text::serial_hex(r.serial),
                 r.serial});
    // Only an answer to the user's own Discover picks the unit the next command goes to; an answer
    // nobody here asked for (another computer's discovery, answered by broadcast) is listed only.
    if (!discovering_) return;
    // A second unit answering means there is a choice to make: no unit is selected until the user
    // picks one, so no command goes to a room nobody chose.
    if (lb2.row_count() > 1) {
        if (!unit_picked_) lb2.set_list_index(-1);
        return;
    }
    owner_.unit.Tunit.set_text(r.unit_name);
    orveldataformat = r.data_format;
    lb2.set_list_index(lb2.row_count() - 1);
    Setipaddress(source_address);
}

void discovery_group::Setipaddress(const std::string& a) {
    auto& unit = owner_.unit;
    unit.orvelip.set_text(a);
    owner_.commands.set_unit_commands_enabled(true);
    // Once per Discover: a facility full of units would otherwise raise one box per unit.
    if (!address_warned_ && unit.lastip.text() != "0.0.0.0" && !subr::iequals(unit.lastip.text(), a)) {
        address_warned_ = true;
        owner_.transport.after_datagram(
            [this] { owner_.plat().message(different_address_text, message_kind::warning); });
    }
    unit.lastip.set_text(a);
}

void discovery_group::choose_unit(int row) {
    lb2.set_list_index(row);
    if (lb2.list_index() >= 0) unit_picked_ = true;
}

void discovery_group::lb2_CellClick(int row, int /*column*/) {
    lb2.set_list_index(row);
    if (lb2.list_index() < 0) return;
    unit_picked_ = true;
    auto& unit = owner_.unit;
    ip1.set_text(lb2.cell(row, 3));
    unit.orvelip.set_text(lb2.cell(row, 3));
    unit.Tunit.set_text(lb2.cell(row, 1));
    orveldataformat = link::data_format_of(lb2.cell(row, 2));
    unit.serialnumber = lb2.cell(row, 5);
}

void discovery_group::ip1_TextChange() {
    auto address = link::validate_address(ip1.text());
    led_ip.set_fill(address ? link::green : link::white);
    suggestedip_ = address.value_or(std::string());
}

void discovery_group::selected_changed() {
    int row = lb2.list_index();
    if (row >= 0) lstatus.set_text("");
    if (row < 0) {
        lselected.set_text("");
        return;
    }
    std::string name = lb2.cell(row, 1);
    lselected.set_text("Unit: " + (name.empty() ? std::string("(no name)") : name) + "   " +
                       lb2.cell(row, 3) + "   " + text::serial_digits(lb2.cell(row, 6)));
}

const std::string* discovery_group::selected_serial() {
    int row = lb2.list_index();
    if (row < 0 || row >= lb2.row_count()) {
        // Units are listed but none is chosen: the status line says so, no box in the way of the list.
        if (lb2.row_count() > 0)
            lstatus.set_text(choose_unit_text);
        else
            owner_.plat().message(discover_first_text, message_kind::warning);
        return nullptr;
    }
    return &lb2.cell(row, 6);
}

std::string discovery_group::selected_name() const {
    int row = lb2.list_index();
    if (row < 0 || row >= lb2.row_count()) return {};
    const auto& name = lb2.cell(row, 1);
    return name.empty() ? text::serial_digits(lb2.cell(row, 6)) : name;
}

} // namespace orvel
