// The command tabs: data blocks, address and name, calibration file, restart and trims.
#include "link/orvel_window.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/subr.h"
#include "files/file_dialogs.h"
#include "files/read_file.h"
#include "files/write_file.h"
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

bool orvel_window::send_despite_findings(blocks::data_block which, const char* block_name,
                                         const char* question) {
    const std::string listed = payloads_.findings ? payloads_.findings(which) : std::string();
    if (listed.empty()) return question ? plat_->ask(question) : true;
    return plat_->ask(std::string(block_name) + " would not carry what the pages show:\n" + listed + "\n\n" +
                      (question ? question : send_anyway_text));
}

void orvel_window::ksetzorio_Action() {
    if (!block_format(orveldataformat)) {
        Flagerror();
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    if (!send_despite_findings(blocks::data_block::io_map, "The I/O map", nullptr)) return;
    auto message = link::build_command(link::token::zorio, *serial, block(payloads_.Orveldata5));
    log(message);
    Tx_udp(message);
    waiting(led1);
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
    waiting(led2);
}

void orvel_window::kpallet_Action() {
    if (!block_format(orveldataformat)) {
        Flagerror();
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    if (!send_despite_findings(blocks::data_block::pallet, "The pallet block", nullptr)) return;
    auto message = link::build_command(link::token::pallet, *serial, block(payloads_.palletnames));
    send_to_target(message, false);
    log(message);
    waiting(led3);
    arm_alarm();
}

void orvel_window::kcopy_Action() {
    Copyip();
}

void orvel_window::ksetip_Action() {
    if (tpassword.text() != settings_.access_code) {
        plat_->message("Enter Password", message_kind::warning);
        return;
    }
    // Blanks around a typed or pasted address are not part of it.
    if (auto trimmed = subr::trim(orvelip.text()); trimmed != orvelip.text()) orvelip.set_text(trimmed);
    const auto& a = orvelip.text();
    auto address = parse_unit_address(a);
    if ((!a.empty() && a.back() == '.') || !address) {
        plat_->message("Enter IP address for Orvel", message_kind::warning);
        return;
    }
    if (unit_name_problem(Tunit.text())) {
        plat_->message(unit_name_refused_text, message_kind::warning);
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    if (Tunit.text().size() > unit_name_length) Tunit.set_text(unit_name_cut(Tunit.text()));
    auto message =
        link::build_command(link::token::setip, *serial, link::setip_payload(*address, Tunit.text()));
    // No alarm: the unit changes its address and does not answer.
    send_to_target(message, false);
    log(message);
    // The unit answers discovery under its new address and name from now on.
    lb2.delete_all_rows();
    set_unit_commands_enabled(false);
}

void orvel_window::waiting(link::lamp& lamp) {
    lamp.set_fill(link::white);
    if (std::find(waiting_lamps_.begin(), waiting_lamps_.end(), &lamp) == waiting_lamps_.end())
        waiting_lamps_.push_back(&lamp);
}

bool orvel_window::can_send_to_selected() {
    if (orveldataformat < 3) {
        plat_->message(old_unit_text, message_kind::warning);
        return false;
    }
    return selected_serial() != nullptr;
}

void orvel_window::getqzc_Action() {
    if (Tx2selected(link::token::getqzc, "")) setup_file_requested_ = true;
}

void orvel_window::saveorvelqzc(const std::string& data) {
    auto path = qzsr::saveasqztfile(*plat_, "setcal.qzc");
    if (path.empty()) return;
    std::string why;
    if (!files::write_file_atomic(path, data, &why))
        plat_->message("Could not write the file " + path + (why.empty() ? "" : " (" + why + ")"),
                       message_kind::error);
}

void orvel_window::putqzc_Action() {
    if (!can_send_to_selected()) return;
    // It replaces the unit's keys, setup and calibration: ask, naming the unit it goes to.
    if (!plat_->ask("Set the setup of " + selected_name() + " from a file?")) return;
    auto path = qzsr::openqztfile(*plat_, "usercal.qzc");
    if (path.empty()) return;
    std::string bytes;
    std::string why;
    if (!files::read_file(path, bytes, &why)) {
        // A file that is gone (the dialog offers only files that exist) is a cancel; one that is there but
        // cannot be read would otherwise send nothing without a word.
        std::error_code gone;
        if (std::filesystem::exists(path, gone))
            plat_->message("Could not read the file " + path + (why.empty() ? "" : " (" + why + ")"),
                           message_kind::error);
        return;
    }
    // The unit sends no answer to this, nor to a restart: nothing to wait for.
    Tx2selected(link::token::putqzc, bytes, false);
}

void orvel_window::BevelButton3_Action() {
    if (!can_send_to_selected()) return;
    if (!plat_->ask("Restart " + selected_name() + "?")) return;
    Tx2selected(link::token::restart, "", false);
}

void orvel_window::krecalltrims_Action() {
    Tx2selected(link::token::gettrims, "");
}

void orvel_window::ksettrims_Action() {
    if (!selected_serial()) return;
    if (!send_despite_findings(blocks::data_block::trims, "The trims block",
                               "Do you want to update all Trims"))
        return;
    Tx2selected(link::token::settrims, block(payloads_.gettrims), false);
}

void orvel_window::kresettrims_Action() {
    if (!selected_serial()) return;
    if (!plat_->ask("Do You want to reset all Trims to 0")) return;
    Tx2selected(link::token::resettrims, "", false);
}

} // namespace orvel
