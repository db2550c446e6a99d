#include "deploy.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/subr.h"
#include "base/text.h"
#include "pages/configuration.h"
#include "blocks/error_check.h"
#include "link/commands.h"
#include "link/reply_parser.h"

#include "exit_status.h"
#include "facility_backup.h"
#include "facility_manifest.h"
#include "facility_run.h"
#include "link_session.h"
#include "options.h"
#include "session.h"
#include "text_output.h"

namespace orvel::cli {

namespace {

/// The lines of `orvelctl check` that keep a room's file from being sent: those about a block the room
/// sends. A router output used twice goes out with the I/O map.
std::size_t file_findings(const configuration& c,
                          const std::vector<std::pair<std::string, std::string>>& steps) {
    std::vector<blocks::data_block> sent;
    bool io_map = false;
    for (const auto& [name, outcome] : steps) {
        if (name == "iomap") sent.push_back(blocks::data_block::io_map);
        if (name == "names") sent.push_back(blocks::data_block::names);
        if (name == "pallet") sent.push_back(blocks::data_block::pallet);
        if (name == "trims") sent.push_back(blocks::data_block::trims);
        io_map = io_map || name == "iomap";
    }
    std::size_t n = io_map ? blocks::error_check(c, {}, 0).clashes : 0;
    for (const auto& f : blocks::consistency_findings(c))
        if (std::any_of(sent.begin(), sent.end(),
                        [&](blocks::data_block b) { return blocks::concerns(f.kind, b); }))
            ++n;
    return n;
}

constexpr const char* set_ip_step = "set-ip";

/// One room on its way through the run: the manifest's room, what became of it so far, and the
/// messages the editor showed for it (written out under the room's name when the room is through).
struct room_job {
    const manifest::room* room = nullptr;
    room_outcome out;
    std::ostringstream messages;
    /// Its unit, as discovery heard it.
    const heard_unit* unit = nullptr;
    /// The room's file as it was read for its check: the very bytes that are sent.
    std::string text;
    bool to_send = false;
};

void add_note(room_job& job, const std::string& why) {
    job.out.note = job.out.note.empty() ? why : job.out.note + "; " + why;
}

/// The blocks asked for, then SetIP+Name when the room gives a new address; no outcome yet.
void set_steps(room_job& job, const std::vector<std::string>& blocks) {
    for (const auto& b : blocks)
        job.out.steps.emplace_back(b, "");
    if (job.room->new_address) job.out.steps.emplace_back(set_ip_step, "");
}

/// The room goes no further; its steps are skipped. A room already stopped keeps its first reason
/// too, and a failure outweighs a skip.
void stop(room_job& job, const char* status, const std::string& why) {
    if (job.out.status.empty() || job.out.status == "skipped") job.out.status = status;
    add_note(job, why);
    job.to_send = false;
    for (auto& s : job.out.steps)
        s.second = "skipped";
}

void write_messages(room_job& job, std::ostream& err) {
    std::istringstream in(job.messages.str());
    for (std::string line; std::getline(in, line);)
        err << text::terminal_text(job.out.room) << ": " << text::terminal_text(line) << '\n';
    job.messages.str({});
}

// --- the files -------------------------------------------------------------------------------------

/// A file can load without a single router location (a text with nothing but the setup file's section
/// headers, say): its blocks would leave every output of the unit unrouted.
bool routes_nothing(const configuration& c) {
    for (int i = 0; i < page_count; ++i) {
        const auto& page = c.zorlb(i);
        for (int r = 0; r < page.row_count(); ++r)
            if (!page.cell(r, col_ref).empty()) return false;
    }
    return true;
}

void check_file(room_job& job, bool force) {
    const std::string path = job.room->path.string();
    session s(job.messages);
    try {
        // Read once: the check and the sends see the same bytes, whatever happens to the file meanwhile.
        job.text = session::read_input(path);
        if (!s.load_text_as_startup(path, job.text))
            return stop(job, "failed", "'" + job.room->file + "' stops loading part way");
    } catch (const input_error& e) {
        return stop(job, "failed", e.what());
    }
    if (routes_nothing(s.doc.cfg())) {
        const std::string empty = "'" + job.room->file + "' routes no port (an empty configuration)";
        if (force)
            add_note(job, empty + ", sent with --force");
        else
            stop(job, "skipped", empty);
    }
    const std::size_t n = file_findings(s.doc.cfg(), job.out.steps);
    if (n == 0) return;
    const std::string findings = subr::str(static_cast<long long>(n)) + (n == 1 ? " finding" : " findings") +
                                 " in the blocks sent (orvelctl check " + job.room->file + ")";
    if (force)
        add_note(job, findings + ", sent with --force");
    else
        stop(job, "skipped", findings);
}

// --- discovery -------------------------------------------------------------------------------------

/// Finds each room's unit in the census; a room without one, whose unit answered twice differently,
/// or that reaches a unit an earlier room has, fails.
void find_units(const unit_census& census, std::deque<room_job>& jobs) {
    std::map<std::string, const room_job*> taken;
    for (auto& job : jobs) {
        const auto found = find_room_unit(census, *job.room);
        if (!found.unit || found.what == room_unit::state::conflict) {
            stop(job, "failed", found.why);
            continue;
        }
        job.out.found = true;
        job.out.unit = text::serial_digits(found.unit->serial);
        job.out.address = found.unit->address;
        job.unit = found.unit;
        if (auto [at, fresh] = taken.emplace(found.unit->serial, &job); !fresh)
            stop(job, "failed", "room \"" + at->second->out.room + "\" has this unit too");
    }
}

// --- the sends -------------------------------------------------------------------------------------

/// One room's blocks through a device-link window model of its own, with its own socket: the unit's
/// acknowledgement names no unit, so only the socket that sent the command may take it for this room.
/// Each block is pressed as the editor's button is and awaits its lamp for the wait, one after another.
class room_send : public room_task {
public:
    room_send(room_job& job, const deploy_options& o, std::uint16_t local_port)
        : job_(job), wait_ms_(o.link.wait_ms), verbose_(o.link.verbose), start_(steady::now()) {
        link_options lo = o.link;
        lo.local_port = local_port;
        try {
            link_ = std::make_unique<file_link>(log_, lo, job.room->path.string(), job.text);
        } catch (const std::exception& e) {
            loaded_ = log_.str().size();
            finish("failed", e.what());
            return;
        }
        loaded_ = log_.str().size();
        auto& w = link_->window();
        if (!link_->net.socket().bound()) {
            finish("failed", "cannot listen on local port " + std::to_string(local_port));
            return;
        }
        select_unit(w, *job.unit);
        // What "Write to Orvel" does before the blocks are built; the trims go without the question.
        link_->s.window.zorlb(pg_main_out).getunassigned();
        link_->s.plat.answer_yes = true;
        press_on();
    }

    bool through() const override { return through_; }
    /// Its awaited acknowledgement came, or the wait for it ran out.
    bool ready(steady::time_point now) const override {
        return !through_ && awaited_ &&
               ((link_->window().commands.*awaited_).fill() == link::green || now >= deadline_);
    }
    steady::time_point deadline() const override { return deadline_; }

    /// The run is to stop: the acknowledgement awaited is given up, and nothing more is sent.
    void interrupt() override {
        if (through_) return;
        auto& steps = job_.out.steps;
        std::string after;
        for (std::size_t k = 0; k < next_ && k < steps.size(); ++k)
            after = steps[k].first;
        for (std::size_t k = next_; k < steps.size(); ++k)
            steps[k].second = k == next_ ? "interrupted" : "skipped";
        finish("interrupted", after.empty() ? "interrupted before its first block was through"
                                            : "interrupted after " + after);
    }

    void step() override {
        const bool acknowledged = (link_->window().commands.*awaited_).fill() == link::green;
        job_.out.steps[next_].second = acknowledged ? "acknowledged" : "not acknowledged";
        failed_ = failed_ || !acknowledged;
        awaited_ = nullptr;
        ++next_;
        press_on();
    }

private:
    /// Presses the next steps until one awaits an acknowledgement or none is left.
    void press_on() {
        auto& w = link_->window();
        auto& socket = link_->net.socket();
        for (; next_ < job_.out.steps.size(); ++next_) {
            const std::string& name = job_.out.steps[next_].first;
            const int before = socket.sent();
            const block_command* block = nullptr;
            if (name == set_ip_step) {
                // The fields of the "Set Orvel IP / Name" tab; the window checks them as the editor does.
                w.unit.tpassword.set_text(w.settings().access_code);
                w.unit.orvelip.set_text(*job_.room->new_address);
                w.unit.Tunit.set_text(*job_.room->new_name);
                w.unit.ksetip_Action();
            } else {
                block = &*std::find_if(std::begin(block_commands), std::end(block_commands),
                                       [&](const block_command& b) { return name == b.name; });
                (w.commands.*block->handler)();
            }
            if (socket.sent() == before) {
                // The window refused it and said why; nothing further goes to this unit.
                std::string said = log_.str().substr(loaded_);
                while (!said.empty() && said.back() == '\n')
                    said.pop_back();
                job_.out.steps[next_].second = "refused";
                for (auto k = next_ + 1; k < job_.out.steps.size(); ++k)
                    job_.out.steps[k].second = "skipped";
                return finish("failed", said.substr(said.rfind('\n') + 1));
            }
            if (block && block->lamp) {
                awaited_ = block->lamp;
                deadline_ = steady::now() + std::chrono::milliseconds(wait_ms_);
                return;
            }
            job_.out.steps[next_].second = "sent";
        }
        finish(failed_ ? "failed" : "done", "");
    }

    void finish(const char* status, const std::string& why) {
        through_ = true;
        job_.out.status = status;
        if (!why.empty()) job_.out.note = job_.out.note.empty() ? why : job_.out.note + "; " + why;
        job_.out.seconds = std::chrono::duration<double>(steady::now() - start_).count();
        // The messages of the second load repeat those of the check: only what came after goes out.
        job_.messages << log_.str().substr(std::min(loaded_, log_.str().size()));
        if (verbose_ && link_) print_log(link_->window(), job_.messages);
        link_.reset();
    }

    room_job& job_;
    int wait_ms_;
    bool verbose_;
    steady::time_point start_;
    std::ostringstream log_;
    std::size_t loaded_ = 0;
    std::unique_ptr<file_link> link_;
    std::size_t next_ = 0;
    link::lamp command_group::*awaited_ = nullptr;
    steady::time_point deadline_{};
    bool failed_ = false;
    bool through_ = false;
};

/// A room the run never came to, when it was asked to stop.
void not_started(room_job& job) {
    job.out.status = "not started";
    job.to_send = false;
    for (auto& s : job.out.steps)
        s.second = "skipped";
    add_note(job, "interrupted before it started");
}

/// deploy --backup: the calibration of every room about to be sent is kept first; a room whose unit
/// does not give it is not sent unless --force.
void keep_calibrations(backup_folder& backup, std::deque<room_job>& jobs, const deploy_options& o,
                       const unit_census& census, std::ostream& err) {
    std::vector<backup_room> rooms;
    std::vector<room_job*> sent;
    for (auto& job : jobs) {
        if (!job.to_send) continue;
        rooms.push_back({job.room, find_room_unit(census, *job.room)});
        sent.push_back(&job);
    }
    facility_options fo;
    fo.link = o.link;
    fo.manifest = o.manifest;
    fo.parallel = o.parallel;
    fo.retries = o.retries;
    const auto kept = backup.keep(rooms, fo, err);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (kept[i].status == "kept" || stopping()) continue;
        const std::string why = "its calibration was not kept (" + kept[i].note + ")";
        if (o.force)
            add_note(*sent[i], why + ", sent with --force");
        else
            stop(*sent[i], "skipped", why + "; --force sends it");
    }
}

void send_rooms(std::deque<room_job>& jobs, const deploy_options& o, progress_line& progress,
                std::size_t& through, std::ostream& err) {
    std::vector<room_job*> queue;
    for (auto& job : jobs)
        if (job.to_send) queue.push_back(&job);
    const std::uint16_t local_port = room_local_port(o.link, o.parallel);
    run_rooms(
        queue.size(), o.parallel,
        [&](std::size_t i) -> std::unique_ptr<room_task> {
            return std::make_unique<room_send>(*queue[i], o, local_port);
        },
        [&](std::size_t i) {
            // A message starts on a line of its own, not after the progress line.
            if (queue[i]->messages.tellp() > 0) progress.clear();
            write_messages(*queue[i], err);
            progress.show(++through);
        },
        [&](std::size_t i) { not_started(*queue[i]); });
}

} // namespace

int run_deploy(const std::vector<std::string>& args, streams& io) {
    auto o = parse_deploy(args);
    const application_scope application;
    manifest::facility facility;
    try {
        facility = read_facility(o.manifest, true);
    } catch (const manifest::manifest_error& e) {
        io.err << "orvelctl deploy: " << text::terminal_text(e.what()) << '\n';
        return exit_failure;
    }
    std::optional<backup_folder> backup;
    if (o.backup && !o.dry_run) {
        try {
            backup.emplace(*o.backup);
        } catch (const input_error& e) {
            io.err << "orvelctl deploy: " << text::terminal_text(e.what()) << '\n';
            return exit_failure;
        }
    }

    const stop_signals stop_handlers;
    std::deque<room_job> jobs;
    for (const auto& room : facility.rooms) {
        auto& job = jobs.emplace_back();
        job.room = &room;
        job.out.room = room.name;
        job.out.unit = room.unit;
        job.to_send = true;
        set_steps(job, o.what ? *o.what : room.send);
    }
    progress_line progress(io.out, jobs.size());
    std::size_t through = 0;
    for (auto& job : jobs)
        if (!stopping()) check_file(job, o.force);

    int units = 0;
    unit_census census;
    if (!stopping()) {
        bare_link finder(io.err, o.link);
        if (!check_bound(finder.window, finder.net.socket(), io.err)) {
            io.err << "cannot listen on local port " << o.link.local_port << '\n';
            return exit_failure;
        }
        std::vector<const manifest::room*> rooms;
        for (const auto& job : jobs)
            rooms.push_back(job.room);
        if (discover_rooms(finder, census, rooms, o.link.wait_ms, o.retries)) find_units(census, jobs);
        units = static_cast<int>(census.units().size());
        if (o.link.verbose) print_log(finder.window, io.err);
        // The port is free again for the sends.
        finder.net.socket().close();
    }
    if (backup && !stopping()) keep_calibrations(*backup, jobs, o, census, io.err);

    for (auto& job : jobs) {
        if (job.to_send && stopping()) not_started(job);
        if (job.to_send && o.dry_run) {
            job.out.status = "ready";
            job.to_send = false;
            for (auto& s : job.out.steps)
                s.second = "would send";
        }
        if (!job.to_send) {
            write_messages(job, io.err);
            ++through;
        }
    }
    progress.show(through);
    send_rooms(jobs, o, progress, through, io.err);
    progress.clear();

    std::vector<room_outcome> outcomes;
    bool all_done = true;
    for (const auto& job : jobs) {
        outcomes.push_back(job.out);
        all_done = all_done && (job.out.status == "done" || job.out.status == "ready");
    }
    io.out << (o.json ? results_json(outcomes, units, o.dry_run) : results_table(outcomes));
    io.out.flush();
    if (stopping()) return stopped_status();
    return all_done ? exit_success : exit_problems;
}

namespace {

std::string step_of(const room_outcome& r, const char* name) {
    for (const auto& [step, outcome] : r.steps)
        if (step == name) return outcome;
    return "-";
}

std::string seconds_text(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

} // namespace

std::string results_table(const std::vector<room_outcome>& rooms) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : rooms) {
        // Names and notes come from the manifest, the setup files and the units: none may drive the terminal.
        std::vector<std::string> row{text::terminal_text(r.room), text::terminal_text(r.unit), r.status};
        for (const char* b : manifest::block_names)
            row.push_back(step_of(r, b));
        row.push_back(step_of(r, set_ip_step));
        row.push_back(r.seconds > 0 ? seconds_text(r.seconds) : "-");
        row.push_back(text::terminal_text(r.note));
        rows.push_back(std::move(row));
    }
    return aligned_table(
        {"ROOM", "UNIT", "STATUS", "IOMAP", "NAMES", "PALLET", "TRIMS", "SET IP", "TIME", "NOTE"}, rows);
}

std::string results_json(const std::vector<room_outcome>& rooms, int units_discovered, bool dry_run) {
    auto listed = nlohmann::ordered_json::array();
    for (const auto& r : rooms) {
        auto steps = nlohmann::ordered_json::object();
        for (const auto& [step, outcome] : r.steps)
            steps[step] = outcome;
        listed.push_back({{"room", r.room},
                          {"unit", r.unit},
                          {"found", r.found},
                          {"address", r.address},
                          {"status", r.status},
                          {"steps", std::move(steps)},
                          {"seconds", r.seconds},
                          {"note", r.note}});
    }
    const nlohmann::ordered_json json = {
        {"rooms", std::move(listed)}, {"units_discovered", units_discovered}, {"dry_run", dry_run}};
    return text::json_text(json, text::json_layout::lines) + "\n";
}

} // namespace orvel::cli
