// The command tabs: data blocks, calibration file, restart and trims, and the unit's answers to them.
#include "link/command_group.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/subr.h"
#include "files/file_dialogs.h"
#include "files/read_file.h"
#include "files/write_file.h"
#include "link/commands.h"
#include "link/orvel_window.h"

namespace orvel {

namespace {

// An unset payload builder gives an empty payload, so the command still goes out as the token and
// the serial alone.
std::string block(const std::function<std::string()>& builder) {
    return builder ? builder() : std::string();
}

// Only data formats 5 and 6 carry the ZOR blocks, and block_target turns every other value away
// through Flagerror. ksetzorname relies on this test when it takes Orvelnames6 for any format that
// is not 5.
bool block_format(std::int32_t v) {
    return v == 5 || v == 6;
}

} // namespace

command_group::command_group(orvel_window& owner, link_payloads payloads)
    : owner_(owner), payloads_(std::move(payloads)) {
    // BevelButton4 is not in set_unit_commands_enabled's list, so it stays off. The three block
    // keys come on only once a unit is heard.
    for (button* b : {&ksetzorio, &ksetzorname, &kpallet, &BevelButton4})
        b->set_enabled(false);
    ksetzorio.action.connect([this] { ksetzorio_Action(); });
    ksetzorname.action.connect([this] { ksetzorname_Action(); });
    kpallet.action.connect([this] { kpallet_Action(); });
    getqzc.action.connect([this] { getqzc_Action(); });
    putqzc.action.connect([this] { putqzc_Action(); });
    BevelButton3.action.connect([this] { BevelButton3_Action(); });
    krecalltrims.action.connect([this] { krecalltrims_Action(); });
    ksettrims.action.connect([this] { ksettrims_Action(); });
    kresettrims.action.connect([this] { kresettrims_Action(); });
}

void command_group::reset() {
    setup_file_requested_ = false;
    // The lamps are emptied before the commands go off, so no lamp left over from the last unit
    // stays waiting for a no-reply alarm.
    clear_lamps();
    set_unit_commands_enabled(false);
    TabPanel3.set_value(0);
}

void command_group::TabPanel3_Change(int t) {
    TabPanel3.set_value(t);
    // kpallet being enabled is the sign that a unit was discovered, because
    // set_unit_commands_enabled switches it with the other unit commands. Tab 0 never warns.
    if (!kpallet.enabled() && t != 0) owner_.plat().message(discover_first_text, message_kind::warning);
}

void command_group::set_unit_commands_enabled(bool e) {
    auto& unit = owner_.unit;
    for (button* b : {&unit.ksetip, &ksetzorio, &ksetzorname, &unit.kcopy, &kpallet})
        b->set_enabled(e);
}

bool command_group::send_despite_findings(blocks::data_block which, const char* block_name,
                                          const char* question) {
    auto& plat = owner_.plat();
    // With no findings function set, the block counts as having no findings.
    const std::string listed = payloads_.findings ? payloads_.findings(which) : std::string();
    // No findings and no question means send without asking anything.
    if (listed.empty()) return question ? plat.ask(question) : true;
    return plat.ask(std::string(block_name) + " would not carry what the pages show:\n" + listed + "\n\n" +
                    (question ? question : send_anyway_text));
}

const std::string* command_group::block_target() {
    // The format is checked before the selection, so a unit of the wrong format shows Flagerror's
    // message even when no row is chosen. selected_serial reports a missing choice itself.
    if (!block_format(owner_.discovery.orveldataformat)) {
        Flagerror();
        return nullptr;
    }
    return owner_.discovery.selected_serial();
}

void command_group::ksetzorio_Action() {
    auto& transport = owner_.transport;
    const auto* serial = block_target();
    if (!serial) return;
    if (!send_despite_findings(blocks::data_block::io_map, "The I/O map", nullptr)) return;
    // The findings question comes first, so a refused send builds nothing and leaves led1 as it
    // was.
    auto message = link::build_command(link::token::zorio, *serial, block(payloads_.Orveldata5));
    transport.log(message);
    transport.Tx_udp(message);
    waiting(led1);
}

void command_group::ksetzorname_Action() {
    auto& transport = owner_.transport;
    const auto* serial = block_target();
    if (!serial) return;
    auto payload =
        block(owner_.discovery.orveldataformat == 5 ? payloads_.Orvelnames5 : payloads_.Orvelnames6);
    auto message = link::build_command(link::token::zorname, *serial, payload);
    // Straight to the target: no copy to the typed address and no length warning.
    transport.send_to_target(message, false);
    transport.log(message);
    // Arming the alarm is what can end in no_reply, which turns led2 red if no zorname answer has
    // come by then.
    transport.arm_alarm();
    waiting(led2);
}

void command_group::kpallet_Action() {
    auto& transport = owner_.transport;
    const auto* serial = block_target();
    if (!serial) return;
    if (!send_despite_findings(blocks::data_block::pallet, "The pallet block", nullptr)) return;
    auto message = link::build_command(link::token::pallet, *serial, block(payloads_.palletnames));
    transport.send_to_target(message, false);
    transport.log(message);
    // Here the lamp is put in the waiting list before the alarm is armed.
    waiting(led3);
    transport.arm_alarm();
}

void command_group::Flagerror() {
    // A format from 7 up is newer than this program knows, and anything lower is blamed on the
    // unit's software. For example, format 4 asks to update the Orvel Software, and format 7 asks
    // to update this Software.
    if (owner_.discovery.orveldataformat < 7)
        owner_.plat().message("Unrecognised Data Format Please update the Orvel Software",
                              message_kind::error);
    else
        owner_.plat().message("Unrecognised Data Format Please update this Software", message_kind::error);
}

void command_group::waiting(link::lamp& lamp) {
    lamp.set_fill(link::white);
    // A block sent twice before its answer stays in the list only once, so the alarm reddens it
    // once.
    if (std::find(waiting_lamps_.begin(), waiting_lamps_.end(), &lamp) == waiting_lamps_.end())
        waiting_lamps_.push_back(&lamp);
}

void command_group::acknowledged(link::lamp& lamp) {
    lamp.set_fill(link::green);
    // std::erase drops every entry for this lamp. A lamp that was not waiting simply turns green.
    std::erase(waiting_lamps_, &lamp);
}

void command_group::no_reply() {
    // The failure shows where the user looks, not only in the log.
    for (auto* lamp : waiting_lamps_)
        lamp->set_fill(link::red);
    // Emptied so that a later alarm does not touch lamps that have already failed, or lamps
    // acknowledged since.
    waiting_lamps_.clear();
}

void command_group::clear_lamps() {
    waiting_lamps_.clear();
    for (auto* led : {&led1, &led2, &led3})
        led->set_fill(link::white);
}

void command_group::answered(const link::reply& r) {
    const auto& token = r.token;
    if (subr::iequals(token, link::reply_token::getqzc)) {
        // One file per request: the first answer after it. A unit answering twice, or one answering
        // another computer's request, opens no second save dialog. Cleared before the dialog, which
        // runs the event loop while it is open.
        if (setup_file_requested_) {
            setup_file_requested_ = false;
            // The payload is copied into the closure, because the reply may not outlive the
            // datagram it came in.
            owner_.transport.after_datagram([this, data = r.rest] { saveorvelqzc(data); });
        } else {
            owner_.transport.log(unrequested_setup_text);
        }
    } else if (subr::iequals(token, link::reply_token::zorio)) {
        // Each acknowledgement token maps to the lamp of the key that sent it. An unknown token
        // changes nothing.
        acknowledged(led1);
    } else if (subr::iequals(token, link::reply_token::zorname)) {
        acknowledged(led2);
    } else if (subr::iequals(token, link::reply_token::pallet)) {
        acknowledged(led3);
    }
}

bool command_group::Tx2selected(const std::string& c, const std::string& p, bool await_reply) {
    // Format 0 is also what reset leaves before any Discover, so before discovery this shows
    // old_unit_text rather than a request to discover first.
    if (owner_.discovery.orveldataformat < 3) {
        owner_.plat().message(old_unit_text, message_kind::warning);
        return false;
    }
    auto serial = owner_.discovery.selected_serial();
    if (!serial) return false;
    // Only the command token is logged, not the serial or the payload. The datagram itself is laid
    // out as build_command would lay it.
    owner_.transport.log(c);
    owner_.transport.Tx_udp(c + *serial + p, await_reply);
    return true;
}

bool command_group::can_send_to_selected() {
    // The same checks as Tx2selected, run before a question, so no one is asked about a command
    // that cannot go. Tx2selected repeats them when it sends.
    if (owner_.discovery.orveldataformat < 3) {
        owner_.plat().message(old_unit_text, message_kind::warning);
        return false;
    }
    return owner_.discovery.selected_serial() != nullptr;
}

void command_group::getqzc_Action() {
    // The flag is set only when the request really went out. Without it, answered logs the setup
    // file as unrequested and opens no dialog.
    if (Tx2selected(link::token::getqzc, "")) setup_file_requested_ = true;
}

void command_group::saveorvelqzc(const std::string& data) {
    auto& plat = owner_.plat();
    // An empty path is the user's cancel, and nothing is written.
    auto path = qzsr::saveasqztfile(plat, "setcal.qzc");
    if (path.empty()) return;
    std::string why;
    if (!files::write_file_atomic(path, data, &why))
        plat.message("Could not write the file " + path + (why.empty() ? "" : " (" + why + ")"),
                     message_kind::error);
}

void command_group::putqzc_Action() {
    if (!can_send_to_selected()) return;
    auto& plat = owner_.plat();
    // It replaces the unit's keys, setup and calibration: ask, naming the unit it goes to.
    if (!plat.ask("Set the setup of " + owner_.discovery.selected_name() + " from a file?")) return;
    auto path = qzsr::openqztfile(plat, "usercal.qzc");
    if (path.empty()) return;
    std::string bytes;
    std::string why;
    if (!files::read_file(path, bytes, &why)) {
        // A file that is gone (the dialog offers only files that exist) is a cancel; one that is there but
        // cannot be read would otherwise send nothing without a word.
        std::error_code gone;
        if (std::filesystem::exists(path, gone))
            plat.message("Could not read the file " + path + (why.empty() ? "" : " (" + why + ")"),
                         message_kind::error);
        return;
    }
    // The unit sends no answer to this, nor to a restart: nothing to wait for.
    Tx2selected(link::token::putqzc, bytes, false);
}

void command_group::BevelButton3_Action() {
    if (!can_send_to_selected()) return;
    if (!owner_.plat().ask("Restart " + owner_.discovery.selected_name() + "?")) return;
    Tx2selected(link::token::restart, "", false);
}

void command_group::krecalltrims_Action() {
    // This goes with the default await_reply, unlike the other trims commands.
    Tx2selected(link::token::gettrims, "");
}

void command_group::ksettrims_Action() {
    // The selection is checked before the findings question, so nobody is asked about trims when
    // no unit is chosen. selected_serial shows the reason itself.
    if (!owner_.discovery.selected_serial()) return;
    if (!send_despite_findings(blocks::data_block::trims, "The trims block",
                               "Do you want to update all Trims"))
        return;
    // The trims block comes from the gettrims builder and is empty when that builder is unset.
    Tx2selected(link::token::settrims, block(payloads_.gettrims), false);
}

void command_group::kresettrims_Action() {
    if (!owner_.discovery.selected_serial()) return;
    if (!owner_.plat().ask("Do You want to reset all Trims to 0")) return;
    Tx2selected(link::token::resettrims, "", false);
}

} // namespace orvel
