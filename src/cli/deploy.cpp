#include "deploy.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "exit_status.h"
#include "link_session.h"
#include "options.h"
#include "session.h"
#include "text_output.h"

#include "base/subr.h"
#include "facility_manifest.h"
#include "link/reply_parser.h"

namespace orvel::cli {

namespace {

using steady = std::chrono::steady_clock;

/// The findings that keep a room's file from being sent: exactly what `orvelctl check` lists, so the
/// two never disagree.
std::size_t file_findings(main_window& w) {
    return w.Check_errors(clash_line_sink{});
}

constexpr const char* set_ip_step = "set-ip";

/// One room on its way through the run: the manifest's room, what became of it so far, and the
/// messages the editor showed for it (written out under the room's name when the room is through).
struct room_job {
    const manifest::room* room = nullptr;
    room_outcome out;
    std::ostringstream messages;
    /// The device-list row of its unit, as discovery listed it.
    std::vector<std::string> unit_row;
    bool to_send = false;
};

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
    job.out.note = job.out.note.empty() ? why : job.out.note + "; " + why;
    job.to_send = false;
    for (auto& s : job.out.steps)
        s.second = "skipped";
}

void write_messages(room_job& job, std::ostream& err) {
    std::istringstream in(job.messages.str());
    for (std::string line; std::getline(in, line);)
        err << job.out.room << ": " << line << '\n';
    job.messages.str({});
}

// --- the files -------------------------------------------------------------------------------------

void check_file(room_job& job, bool force) {
    const std::string path = job.room->path.string();
    session s(job.messages);
    try {
        if (!s.load_as_startup(path))
            return stop(job, "failed", "'" + job.room->file + "' stops loading part way");
    } catch (const input_error& e) {
        return stop(job, "failed", e.what());
    }
    const std::size_t n = file_findings(s.window);
    if (n == 0) return;
    const std::string findings = subr::str(static_cast<long long>(n)) + (n == 1 ? " finding" : " findings") +
                                 " (orvelctl check " + job.room->file + ")";
    if (force)
        job.out.note = findings + ", sent with --force";
    else
        stop(job, "skipped", findings);
}

// --- discovery -------------------------------------------------------------------------------------

/// Collects the discovery replies for the wait, or less when every room names its unit by serial and
/// all have answered (a unit named by its name could still have a namesake on the way).
void discover(bare_link& l, const std::deque<room_job>& jobs, int wait_ms) {
    std::map<std::string, bool> wanted;
    for (const auto& job : jobs) {
        if (!job.room->serial) {
            wanted.clear();
            break;
        }
        wanted[*job.room->serial] = false;
    }
    std::size_t left = wanted.size();
    int seen_rows = 0;
    l.window.ksend_Action();
    const auto& list = l.window.lb2;
    wait_for(wait_ms, [&]() -> bool {
        if (wanted.empty()) return false;
        for (; seen_rows < list.row_count(); ++seen_rows) {
            auto it = wanted.find(list.cell(seen_rows, 6));
            if (it != wanted.end() && !it->second) {
                it->second = true;
                --left;
            }
        }
        return left == 0;
    });
}

/// Finds each room's unit in the device list; a room without one, or whose unit name two units share,
/// fails. Returns how many units answered.
int find_units(const orvel_window& w, std::deque<room_job>& jobs) {
    constexpr int name_column = 1, address_column = 3, serial_column = 6;
    const auto& list = w.lb2;
    std::map<int, const room_job*> taken;
    for (auto& job : jobs) {
        std::vector<int> rows;
        for (int r = 0; r < list.row_count(); ++r) {
            const bool match = job.room->serial ? list.cell(r, serial_column) == *job.room->serial
                                                : subr::iequals(list.cell(r, name_column), job.room->unit);
            if (match) rows.push_back(r);
        }
        if (rows.size() != 1) {
            stop(job, "failed",
                 rows.empty() ? "no unit " + job.room->unit + " answered"
                              : subr::str(static_cast<long long>(rows.size())) + " units are named \"" +
                                    job.room->unit + "\"; give its serial instead");
            continue;
        }
        const int row = rows.front();
        job.out.found = true;
        job.out.unit = serial_digits(list.cell(row, serial_column));
        job.out.address = list.cell(row, address_column);
        for (int c = 0; c <= serial_column; ++c)
            job.unit_row.push_back(list.cell(row, c));
        if (auto [at, fresh] = taken.emplace(row, &job); !fresh)
            stop(job, "failed", "room \"" + at->second->out.room + "\" has this unit too");
    }
    return list.row_count();
}

// --- the sends -------------------------------------------------------------------------------------

/// One room's blocks through a device-link window model of its own, with its own socket: the unit's
/// acknowledgement names no unit, so only the socket that sent the command may take it for this room.
/// Each block is pressed as the editor's button is and awaits its lamp for the wait, one after another.
class room_send {
public:
    room_send(room_job& job, const deploy_options& o, std::uint16_t local_port)
        : job_(job), wait_ms_(o.link.wait_ms), verbose_(o.link.verbose), start_(steady::now()) {
        link_options lo = o.link;
        lo.local_port = local_port;
        try {
            link_ = std::make_unique<file_link>(log_, lo, job.room->path.string());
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
        // The unit as discovery listed it, selected as a click would (less its address, which would
        // send every command a second time to the unit's own address).
        w.lb2.add_row(job.unit_row);
        w.choose_unit(w.lb2.row_count() - 1);
        w.orveldataformat = link::data_format_of(job.unit_row[2]);
        // What "Write to Orvel" does before the blocks are built; the trims go without the question.
        link_->s.window.zorlb(pg_main_out).getunassigned();
        link_->s.plat.answer_yes = true;
        press_on();
    }

    bool through() const { return through_; }
    /// Its awaited acknowledgement came, or the wait for it ran out.
    bool ready(steady::time_point now) const {
        return !through_ && awaited_ &&
               ((link_->window().*awaited_).fill() == link::green || now >= deadline_);
    }
    steady::time_point deadline() const { return deadline_; }

    void step() {
        const bool acknowledged = (link_->window().*awaited_).fill() == link::green;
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
                w.tpassword.set_text(w.settings().access_code);
                w.orvelip.set_text(*job_.room->new_address);
                w.Tunit.set_text(*job_.room->new_name);
                w.ksetip_Action();
            } else {
                block = &*std::find_if(std::begin(block_commands), std::end(block_commands),
                                       [&](const block_command& b) { return name == b.name; });
                (w.*block->handler)();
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
    link::lamp orvel_window::*awaited_ = nullptr;
    steady::time_point deadline_{};
    bool failed_ = false;
    bool through_ = false;
};

/// "rooms done N of M" on a terminal, rewritten in place; nothing when standard output is not one.
class progress_line {
public:
    progress_line(std::ostream& out, std::size_t total)
        : out_(out), total_(total), shown_(&out == &std::cout && ::isatty(STDOUT_FILENO) == 1) {}
    void show(std::size_t done) {
        if (shown_) out_ << "\rrooms done " << done << " of " << total_ << "\033[K" << std::flush;
    }
    void clear() {
        if (shown_) out_ << "\r\033[K" << std::flush;
    }

private:
    std::ostream& out_;
    std::size_t total_;
    bool shown_;
};

void send_rooms(std::deque<room_job>& jobs, const deploy_options& o, progress_line& progress,
                std::size_t& through, std::ostream& err) {
    // With one room at a time the sends go from the local port asked for, as `send` does; with more,
    // each room's socket takes a free port of its own.
    const std::uint16_t local_port = o.parallel == 1 ? o.link.local_port : 0;
    std::deque<room_job*> queue;
    for (auto& job : jobs)
        if (job.to_send) queue.push_back(&job);
    struct in_flight {
        room_job* job;
        std::unique_ptr<room_send> send;
    };
    std::vector<in_flight> active;
    auto retire = [&] {
        std::erase_if(active, [&](const in_flight& f) {
            if (!f.send->through()) return false;
            write_messages(*f.job, err);
            progress.show(++through);
            return true;
        });
    };
    while (!queue.empty() || !active.empty()) {
        while (static_cast<int>(active.size()) < o.parallel && !queue.empty()) {
            room_job* job = queue.front();
            queue.pop_front();
            active.push_back({job, std::make_unique<room_send>(*job, o, local_port)});
        }
        retire();
        if (active.empty()) continue;
        // Every room left awaits an acknowledgement: run the event loop until one can go on.
        auto soonest = active.front().send->deadline();
        for (const auto& f : active)
            soonest = std::min(soonest, f.send->deadline());
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - steady::now()).count();
        wait_for(static_cast<int>(std::max<long long>(left, 0)) + 1, [&] {
            const auto now = steady::now();
            return std::any_of(active.begin(), active.end(),
                               [&](const in_flight& f) { return f.send->ready(now); });
        });
        const auto now = steady::now();
        for (auto& f : active)
            if (f.send->ready(now)) f.send->step();
        retire();
    }
}

} // namespace

int run_deploy(const std::vector<std::string>& args, streams& io) {
    auto o = parse_deploy(args);
    manifest::facility facility;
    try {
        facility = manifest::read_manifest(o.manifest);
        // A file that is not there is the manifest's mistake, told with its line before anything is sent.
        for (std::size_t i = 0; i < facility.rooms.size(); ++i) {
            const auto& room = facility.rooms[i];
            std::error_code ec;
            if (!std::filesystem::is_regular_file(room.path, ec))
                throw manifest::manifest_error(o.manifest, room.file_line,
                                               "room " + std::to_string(i + 1) + ", key \"file\"",
                                               "no setup file '" + room.path.string() + "'");
        }
    } catch (const manifest::manifest_error& e) {
        io.err << "orvelctl deploy: " << e.what() << '\n';
        return exit_failure;
    }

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
        check_file(job, o.force);

    bare_link finder(io.err, o.link);
    if (!check_bound(finder.window, finder.net.socket(), io.err)) {
        io.err << "cannot listen on local port " << o.link.local_port << '\n';
        return exit_failure;
    }
    discover(finder, jobs, o.link.wait_ms);
    const int units = find_units(finder.window, jobs);
    if (o.link.verbose) print_log(finder.window, io.err);
    // The port is free again for the sends.
    finder.net.socket().close();

    for (auto& job : jobs) {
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
        std::vector<std::string> row{r.room, r.unit, r.status};
        for (const char* b : manifest::block_names)
            row.push_back(step_of(r, b));
        row.push_back(step_of(r, set_ip_step));
        row.push_back(r.seconds > 0 ? seconds_text(r.seconds) : "-");
        row.push_back(r.note);
        rows.push_back(std::move(row));
    }
    return aligned_table(
        {"ROOM", "UNIT", "STATUS", "IOMAP", "NAMES", "PALLET", "TRIMS", "SET IP", "TIME", "NOTE"}, rows);
}

std::string results_json(const std::vector<room_outcome>& rooms, int units_discovered, bool dry_run) {
    std::string out = "{\"rooms\": [";
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const auto& r = rooms[i];
        out += i ? ",\n  " : "\n  ";
        out += "{\"room\": " + json_string(r.room) + ", \"unit\": " + json_string(r.unit) +
               ", \"found\": " + (r.found ? "true" : "false") + ", \"address\": " + json_string(r.address) +
               ", \"status\": " + json_string(r.status) + ", \"steps\": {";
        for (std::size_t k = 0; k < r.steps.size(); ++k)
            out += (k ? ", " : "") + json_string(r.steps[k].first) + ": " + json_string(r.steps[k].second);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
        out += std::string("}, \"seconds\": ") + seconds + ", \"note\": " + json_string(r.note) + "}";
    }
    out += rooms.empty() ? "]" : "\n]";
    out += ", \"units_discovered\": " + std::to_string(units_discovered) +
           ", \"dry_run\": " + (dry_run ? "true" : "false") + "}\n";
    return out;
}

} // namespace orvel::cli
