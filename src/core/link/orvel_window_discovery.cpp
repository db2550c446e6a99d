// Discovery, the replies, the device list and the typed address.
#include "link/orvel_window.h"

#include "base/subr.h"
#include "base/text.h"
#include "link/commands.h"
#include "link/reply_parser.h"

namespace orvel {

void orvel_window::lb2_Open() {
    lb2.set_columns(6, {"device", "Unit Name", "Format", "IP Address", "Build Date", "Serial No."},
                    "100,80,60,110,90,210,80");
}

void orvel_window::ksend_Action() {
    lb2.delete_all_rows();
    unit_picked_ = false;
    lstatus.set_text("");
    Tx_udp(link::token::dev);
    discovering_ = true;
    discovering_until_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount_) + discovery_ticks);
    address_warned_ = false;
    waiting_lamps_.clear();
    for (auto* led : {&led1, &led2, &led3})
        led->set_fill(link::white);
}

void orvel_window::Udpparse(const link::datagram& d) {
    const auto reply = link::parse_reply(d.data);
    const auto& token = reply.token;
    if (subr::iequals(token, link::reply_token::dev)) {
        discovery_reply(link::parse_discovery_fields(reply.rest), d.source_address);
    } else if (subr::iequals(token, link::reply_token::getqzc)) {
        // One file per request: the first answer after it. A unit answering twice, or one answering
        // another computer's request, opens no second save dialog. Cleared before the dialog, which
        // runs the event loop while it is open.
        if (setup_file_requested_) {
            setup_file_requested_ = false;
            after_datagram([this, data = reply.rest] { saveorvelqzc(data); });
        } else {
            log(unrequested_setup_text);
        }
    } else if (subr::iequals(token, link::reply_token::zorio)) {
        acknowledged(led1);
    } else if (subr::iequals(token, link::reply_token::zorname)) {
        acknowledged(led2);
    } else if (subr::iequals(token, link::reply_token::pallet)) {
        acknowledged(led3);
    }
    log("Data Received");
}

void orvel_window::discovery_reply(const link::discovery_reply& r, const std::string& source_address) {
    if (!r.complete) {
        log(no_serial_text);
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
    Tunit.set_text(r.unit_name);
    orveldataformat = r.data_format;
    lb2.set_list_index(lb2.row_count() - 1);
    Setipaddress(source_address);
}

void orvel_window::acknowledged(link::lamp& lamp) {
    lamp.set_fill(link::green);
    std::erase(waiting_lamps_, &lamp);
}

void orvel_window::Setipaddress(const std::string& a) {
    orvelip.set_text(a);
    set_unit_commands_enabled(true);
    // Once per Discover: a facility full of units would otherwise raise one box per unit.
    if (!address_warned_ && lastip.text() != "0.0.0.0" && !subr::iequals(lastip.text(), a)) {
        address_warned_ = true;
        after_datagram([this] { plat_->message(different_address_text, message_kind::warning); });
    }
    lastip.set_text(a);
}

void orvel_window::choose_unit(int row) {
    lb2.set_list_index(row);
    if (lb2.list_index() >= 0) unit_picked_ = true;
}

void orvel_window::lb2_CellClick(int row, int /*column*/) {
    lb2.set_list_index(row);
    if (lb2.list_index() < 0) return;
    unit_picked_ = true;
    ip1.set_text(lb2.cell(row, 3));
    orvelip.set_text(lb2.cell(row, 3));
    Tunit.set_text(lb2.cell(row, 1));
    orveldataformat = link::data_format_of(lb2.cell(row, 2));
    serialnumber = lb2.cell(row, 5);
}

void orvel_window::ip1_TextChange() {
    auto address = link::validate_address(ip1.text());
    led_ip.set_fill(address ? link::green : link::white);
    suggestedip_ = address.value_or(std::string());
}

void orvel_window::Flagerror() {
    if (orveldataformat < 7)
        plat_->message("Unrecognised Data Format Please update the Orvel Software", message_kind::error);
    else
        plat_->message("Unrecognised Data Format Please update this Software", message_kind::error);
}

} // namespace orvel
