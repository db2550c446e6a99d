#include "link_commands.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/subr.h"
#include "base/text.h"
#include "files/read_file.h"
#include "blocks/error_check.h"
#include "link/commands.h"
#include "link/reply_parser.h"

#include "exit_status.h"
#include "link_session.h"
#include "options.h"
#include "session.h"

namespace orvel::cli {

namespace {

/// Presses a command of the window; true when it sent anything. A command the window refuses sends
/// nothing, and the window has shown its message (on standard error) saying why.
bool press(watched_socket& socket, const std::function<void()>& handler) {
    const int before = socket.sent();
    handler();
    return socket.sent() > before;
}

/// The common course of a command for one unit: the socket bound, the unit found and selected, the
/// command run; the link log printed at the end when asked.
int for_unit(orvel_window& w, watched_socket& socket, const unit_options& o, streams& io,
             const std::function<int()>& command) {
    int status = exit_failure;
    if (!check_bound(w, socket, io.err)) {
        io.err << "cannot listen on local port " << o.link.local_port << '\n';
        return exit_failure;
    }
    if (!reach_unit(w, o, io.err))
        status = exit_no_answer;
    else
        status = command();
    if (o.link.verbose) print_log(w, io.err);
    return status;
}

int sent_or_refused(bool sent) {
    return sent ? exit_success : exit_failure;
}

std::vector<unit_row_text> listed_units(const orvel_window& w) {
    std::vector<unit_row_text> units;
    const auto& list = w.discovery.lb2;
    for (int r = 0; r < list.row_count(); ++r)
        units.push_back({list.cell(r, 6), list.cell(r, 1), list.cell(r, 2), list.cell(r, 3), list.cell(r, 4),
                         list.cell(r, 0)});
    return units;
}

/// The block of the error check's findings a `send` block name stands for, if any.
std::optional<blocks::data_block> checked_block(const std::string& name) {
    if (name == "iomap") return blocks::data_block::io_map;
    if (name == "pallet") return blocks::data_block::pallet;
    if (name == "trims") return blocks::data_block::trims;
    return std::nullopt;
}

/// Without --force, blocks the error check has findings about are not sent: their findings go to
/// standard error and the command ends before anything is sent. True when it may go on.
bool no_findings_or_forced(const configuration& c, const std::vector<std::string>& what, bool force,
                           const char* command, std::ostream& err) {
    if (force) return true;
    bool clean = true;
    for (const auto& name : what) {
        const auto block = checked_block(name);
        if (!block) continue;
        const auto findings = blocks::block_findings(c, *block);
        if (findings.empty()) continue;
        clean = false;
        err << "orvelctl " << command << ": the " << name << " block would not carry what the pages show:\n";
        for (const auto& f : findings)
            err << "  " << f.text << '\n';
    }
    if (!clean) err << "orvelctl " << command << ": nothing sent; --force sends it all the same\n";
    return clean;
}

} // namespace

std::string unit_line(const unit_row_text& u) {
    return text::serial_digits(u.serial) + '\t' + text::tsv_field(u.name) + '\t' + text::tsv_field(u.format) +
           '\t' + text::tsv_field(u.address) + '\t' + text::tsv_field(u.build_date) + '\t' +
           text::tsv_field(u.device) + '\n';
}

std::string units_json(const std::vector<unit_row_text>& units) {
    auto json = nlohmann::ordered_json::array();
    for (const auto& u : units)
        json.push_back({{"serial", text::serial_digits(u.serial)},
                        {"name", u.name},
                        {"format", u.format},
                        {"address", u.address},
                        {"build_date", u.build_date},
                        {"device", u.device}});
    return text::json_text(json, text::json_layout::lines) + "\n";
}

int run_discover(const std::vector<std::string>& args, streams& io) {
    auto o = parse_discover(args);
    bare_link l(io.err, o.link);
    // The editor compares each unit's address with the one a setup file saved; there is no file here.
    l.plat.muted.emplace_back(different_address_text);
    if (!check_bound(l.window, l.net.socket(), io.err)) {
        io.err << "cannot listen on local port " << o.link.local_port << '\n';
        return exit_failure;
    }
    // Units answer twice and at their own pace: collect for the whole wait. The window keeps the first
    // reply of each serial.
    l.window.discovery.ksend_Action();
    wait_for(o.link.wait_ms, {});
    auto units = listed_units(l.window);
    if (o.link.verbose) print_log(l.window, io.err);
    if (o.json) {
        io.out << units_json(units);
    } else {
        for (const auto& u : units)
            io.out << unit_line(u);
    }
    io.out.flush();
    if (units.empty()) {
        io.err << "no unit answered\n";
        return exit_no_answer;
    }
    return exit_success;
}

int run_send(const std::vector<std::string>& args, streams& io) {
    auto o = parse_send(args);
    file_link l(io.err, o.unit.link, o.file);
    // What "Write to Orvel" does before the blocks are built.
    l.s.window.zorlb(pg_main_out).getunassigned();
    if (!no_findings_or_forced(l.s.window.cfg(), o.what, o.force, "send", io.err)) return exit_failure;
    // The trims go without the question the editor asks; with --force, so do blocks with findings.
    l.s.plat.answer_yes = true;
    auto& w = l.window();
    return for_unit(w, l.net.socket(), o.unit, io, [&] {
        bool all_acknowledged = true;
        // In this order the first command the window refuses is the first one pressed: the block
        // commands take fewer data-format versions than the trims, so nothing is sent before a refusal.
        for (const auto& block : block_commands) {
            if (std::find(o.what.begin(), o.what.end(), block.name) == o.what.end()) continue;
            if (!press(l.net.socket(), [&] { (w.commands.*block.handler)(); })) return exit_failure;
            const auto length = l.net.socket().last_sent_size();
            const char* outcome = "sent";
            if (block.lamp) {
                const auto& lamp = w.commands.*block.lamp;
                const bool acknowledged =
                    wait_for(o.unit.link.wait_ms, [&] { return lamp.fill() == link::green; });
                all_acknowledged = all_acknowledged && acknowledged;
                outcome = acknowledged ? "acknowledged" : "not acknowledged";
            }
            io.out << block.name << '\t' << length << '\t' << outcome << '\n';
            io.out.flush();
        }
        return all_acknowledged ? exit_success : exit_no_answer;
    });
}

int run_get_cal(const std::vector<std::string>& args, streams& io) {
    auto o = parse_get_cal(args);
    bare_link l(io.err, o.unit.link);
    // The file is written here, to exactly the path given; the window's own save dialog is cancelled
    // (the headless platform has no answer for it).
    std::optional<std::string> calibration;
    // Only an answer heard after the request is taken: one sent earlier answered someone else.
    bool requested = false;
    l.net.socket().watch = [&](const link::datagram& d) {
        if (!requested || calibration || d.data.empty() || d.data[0] != '*') return;
        auto reply = link::parse_reply(d.data);
        if (subr::iequals(reply.token, link::reply_token::getqzc)) calibration = reply.rest;
    };
    return for_unit(l.window, l.net.socket(), o.unit, io, [&] {
        // What arrived before the request (queued while the unit was found) is read and passed over.
        wait_for(20, {});
        requested = true;
        if (!press(l.net.socket(), [&] { l.window.commands.getqzc_Action(); })) return exit_failure;
        if (!wait_for(o.unit.link.wait_ms, [&] { return calibration.has_value(); })) {
            io.err << "no calibration file came from the unit\n";
            return exit_no_answer;
        }
        write_output(o.out, *calibration, io.out);
        return exit_success;
    });
}

int run_put_cal(const std::vector<std::string>& args, streams& io) {
    auto o = parse_put_cal(args);
    std::string probe;
    // The editor's open dialog offers only files that exist; a missing one here is an input error.
    if (!files::read_file(o.file, probe)) throw input_error("cannot read '" + o.file + "'");
    bare_link l(io.err, o.unit.link);
    l.plat.open_answers.push_back(o.file);
    // The command line is the answer to the editor's question before it replaces the unit's setup.
    l.plat.answer_yes = true;
    return for_unit(l.window, l.net.socket(), o.unit, io, [&] {
        return sent_or_refused(press(l.net.socket(), [&] { l.window.commands.putqzc_Action(); }));
    });
}

int run_restart(const std::vector<std::string>& args, streams& io) {
    auto o = parse_restart(args);
    bare_link l(io.err, o.link);
    l.plat.answer_yes = true;
    return for_unit(l.window, l.net.socket(), o, io, [&] {
        return sent_or_refused(press(l.net.socket(), [&] { l.window.commands.BevelButton3_Action(); }));
    });
}

int run_trims(const std::vector<std::string>& args, streams& io) {
    auto o = parse_trims(args);
    if (o.action == "set") {
        file_link l(io.err, o.unit.link, o.file);
        if (!no_findings_or_forced(l.s.window.cfg(), {"trims"}, o.force, "trims set", io.err))
            return exit_failure;
        l.s.plat.answer_yes = true;
        auto& w = l.window();
        return for_unit(w, l.net.socket(), o.unit, io, [&] {
            return sent_or_refused(press(l.net.socket(), [&] { w.commands.ksettrims_Action(); }));
        });
    }
    bare_link l(io.err, o.unit.link);
    l.plat.answer_yes = true;
    auto handler =
        o.action == "recall" ? &command_group::krecalltrims_Action : &command_group::kresettrims_Action;
    return for_unit(l.window, l.net.socket(), o.unit, io, [&] {
        return sent_or_refused(press(l.net.socket(), [&] { (l.window.commands.*handler)(); }));
    });
}

int run_set_ip(const std::vector<std::string>& args, streams& io) {
    auto o = parse_set_ip(args);
    bare_link l(io.err, o.unit.link);
    auto& w = l.window;
    return for_unit(w, l.net.socket(), o.unit, io, [&] {
        // The fields of the "Set Orvel IP / Name" tab; the window checks them as the editor does.
        w.unit.tpassword.set_text(o.access_code.value_or(w.settings().access_code));
        w.unit.orvelip.set_text(o.ip);
        w.unit.Tunit.set_text(o.name);
        return sent_or_refused(press(l.net.socket(), [&] { w.unit.ksetip_Action(); }));
    });
}

} // namespace orvel::cli
