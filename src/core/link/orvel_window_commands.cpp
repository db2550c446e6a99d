// The command tabs: data blocks, address and name, calibration file, restart and trims.
#include "link/orvel_window.h"

#include "files/qzsr_dialogs.h"
#include "files/text_file.h"
#include "link/commands.h"

namespace orvel {

namespace {

std::string block(const std::function<std::string()>& builder) {
    return builder ? builder() : std::string();
}

bool block_format(std::int32_t v) {
    return v == 5 || v == 6;
}

} // namespace

void orvel_window::ksetzorio_Action() {
    if (!block_format(orveldataformat)) {
        Flagerror();
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    auto message = link::build_command(link::token::zorio, *serial, block(payloads_.Orveldata5));
    log(message);
    Tx_udp(message);
    led1.set_fill(link::white);
}

void orvel_window::ksetzorname_Action() {
    if (!block_format(orveldataformat)) {
        Flagerror();
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    auto payload = block(orveldataformat == 5 ? payloads_.Orvelnames5 : payloads_.Orvelnames6);
    auto message = link::build_command(link::token::zorname, *serial, payload);
    // Straight to the target: no copy to the typed address and no length warning.
    send_to_target(message, false);
    log(message);
    arm_alarm();
    led2.set_fill(link::white);
}

void orvel_window::kpallet_Action() {
    if (!block_format(orveldataformat)) {
        Flagerror();
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    auto message = link::build_command(link::token::pallet, *serial, block(payloads_.palletnames));
    send_to_target(message, false);
    log(message);
    led3.set_fill(link::white);
    arm_alarm();
}

void orvel_window::kcopy_Action() {
    Copyip();
}

void orvel_window::ksetip_Action() {
    if (tpassword.text() != settings_.access_code) {
        plat_.message("Enter Password", message_kind::warning);
        return;
    }
    const auto& a = orvelip.text();
    auto address = link::parse_unit_address(a);
    if ((!a.empty() && a.back() == '.') || !address) {
        plat_.message("Enter IP address for Orvel", message_kind::warning);
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    if (Tunit.text().size() > link::unit_name_length) Tunit.set_text(link::unit_name_cut(Tunit.text()));
    auto message =
        link::build_command(link::token::setip, *serial, link::setip_payload(*address, Tunit.text()));
    // No alarm: the unit changes its address and does not answer.
    send_to_target(message, false);
    log(message);
    // The unit answers discovery under its new address and name from now on.
    lb2.delete_all_rows();
    set_unit_commands_enabled(false);
}

void orvel_window::getqzc_Action() {
    Tx2selected(link::token::getqzc, "");
}

void orvel_window::saveorvelqzc(const std::string& data) {
    auto path = qzsr::saveasqztfile(plat_, "setcal.qzc");
    if (path.empty()) return;
    std::string why;
    if (!files::write_file_atomic(path, data, &why))
        plat_.message("Could not write the file " + path + (why.empty() ? "" : " (" + why + ")"),
                      message_kind::error);
}

void orvel_window::putqzc_Action() {
    if (orveldataformat < 3) {
        plat_.message(old_unit_text, message_kind::warning);
        return;
    }
    if (!selected_serial()) return;
    auto path = qzsr::openqztfile(plat_, "usercal.qzc");
    if (path.empty()) return;
    std::string bytes;
    if (!files::read_file(path, bytes)) return;
    Tx2selected(link::token::putqzc, bytes);
}

void orvel_window::BevelButton3_Action() {
    Tx2selected(link::token::restart, "");
}

void orvel_window::krecalltrims_Action() {
    Tx2selected(link::token::gettrims, "");
}

void orvel_window::ksettrims_Action() {
    if (!selected_serial()) return;
    if (!plat_.ask("Do you want to update all Trims")) return;
    Tx2selected(link::token::settrims, block(payloads_.gettrims));
}

void orvel_window::kresettrims_Action() {
    if (!selected_serial()) return;
    if (!plat_.ask("Do You want to reset all Trims to 0")) return;
    Tx2selected(link::token::resettrims, "");
}

} // namespace orvel
