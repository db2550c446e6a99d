#include "deploy.h"

#include <unistd.h>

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

#include "exit_status.h"
#include "link_session.h"
#include "options.h"
#include "session.h"
#include "text_output.h"

#include "base/subr.h"
#include "blocks/error_check.h"
#include "facility_manifest.h"
#include "link/commands.h"
#include "link/reply_parser.h"
#include "pages/configuration.h"

namespace orvel::cli {

namespace {

using steady = std::chrono::steady_clock;

// --- stopping --------------------------------------------------------------------------------------

/// The signal that asked the run to stop, or 0.
volatile std::sig_atomic_t stop_signal = 0;

/// While it lives, SIGINT and SIGTERM only note that the run is to stop: it starts nothing new, gives
/// up what it awaits and prints what became of every room.
class stop_signals {
public:
    stop_signals() {
        stop_signal = 0;
        struct sigaction a {};
        a.sa_handler = [](int number) { stop_signal = number; };
        sigemptyset(&a.sa_mask);
        ::sigaction(SIGINT, &a, &old_int_);
        ::sigaction(SIGTERM, &a, &old_term_);
    }
    ~stop_signals() {
        ::sigaction(SIGINT, &old_int_, nullptr);
        ::sigaction(SIGTERM, &old_term_, nullptr);
    }
    stop_signals(const stop_signals&) = delete;
    stop_signals& operator=(const stop_signals&) = delete;

private:
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
};

bool stopping() {
    return stop_signal != 0;
}

/// How soon a stop signal is noticed while the run waits on the network.
constexpr int stop_check_ms = 50;

/// wait_for in short slices, so that a stop signal ends the wait within one. True when `done` held.
bool wait_unless_stopped(int ms, const std::function<bool()>& done) {
    const auto end = steady::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (stopping()) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - steady::now()).count();
        if (left <= 0) return done && done();
        if (wait_for(static_cast<int>(std::min<long long>(left, stop_check_ms)), done)) return true;
    }
}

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
    /// The device-list row of its unit, as discovery listed it.
    std::vector<std::string> unit_row;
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
        err << terminal_text(job.out.room) << ": " << terminal_text(line) << '\n';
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
    if (routes_nothing(s.window.cfg())) {
        const std::string empty = "'" + job.room->file + "' routes no port (an empty configuration)";
        if (force)
            add_note(job, empty + ", sent with --force");
        else
            stop(job, "skipped", empty);
    }
    const std::size_t n = file_findings(s.window.cfg(), job.out.steps);
    if (n == 0) return;
    const std::string findings = subr::str(static_cast<long long>(n)) + (n == 1 ? " finding" : " findings") +
                                 " in the blocks sent (orvelctl check " + job.room->file + ")";
    if (force)
        add_note(job, findings + ", sent with --force");
    else
        stop(job, "skipped", findings);
}

// --- discovery -------------------------------------------------------------------------------------

/// Every discovery answer heard, by serial. A unit answers twice in the same words; two different
/// answers for one serial (another address, another format) mean two responders claim that unit, and
/// the blocks could go out in the wrong layout or to the wrong room.
class answer_record {
public:
    void hear(const link::datagram& d) {
        const auto reply = link::parse_reply(d.data);
        if (!subr::iequals(reply.token, link::reply_token::dev)) return;
        const auto r = link::parse_discovery_fields(reply.rest);
        if (!r.complete) return;
        auto& seen = answers_[r.serial];
        answer a{d.source_address, r.unit_name, r.format, r.build_date, r.device};
        // Two are enough to tell; a flood of answers keeps no more.
        if (seen.size() < 2 && std::find(seen.begin(), seen.end(), a) == seen.end())
            seen.push_back(std::move(a));
    }

    /// Why the unit of this serial cannot be trusted, or nothing.
    std::string conflict(const std::string& serial) const {
        const auto it = answers_.find(serial);
        if (it == answers_.end() || it->second.size() < 2) return {};
        std::string why = "its serial answered twice, differently:";
        for (const auto& a : it->second)
            why += (&a == &it->second.front() ? " " : " and ") + a.address + " \"" + a.name + "\" format \"" +
                   a.format + "\"";
        return why;
    }

private:
    struct answer {
        std::string address, name, format, build, device;
        bool operator==(const answer&) const = default;
    };
    std::map<std::string, std::vector<answer>> answers_;
};

/// However soon every room's unit has answered, discovery listens this long (or the whole wait, when
/// shorter): a second responder claiming a serial answers the same broadcast, so it is heard too.
constexpr int settle_ms = 500;

/// Collects the discovery answers for the wait, or less when every room names its unit by serial, all
/// have answered and the settle time is over (a unit named by its name could still have a namesake on
/// the way). False when the run was asked to stop.
bool discover(bare_link& l, answer_record& answers, const std::deque<room_job>& jobs, int wait_ms) {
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
    const auto settled = steady::now() + std::chrono::milliseconds(std::min(wait_ms, settle_ms));
    l.net.socket().watch = [&answers](const link::datagram& d) { answers.hear(d); };
    l.window.ksend_Action();
    const auto& list = l.window.lb2;
    wait_unless_stopped(wait_ms, [&]() -> bool {
        if (wanted.empty()) return false;
        for (; seen_rows < list.row_count(); ++seen_rows) {
            auto it = wanted.find(list.cell(seen_rows, 6));
            if (it != wanted.end() && !it->second) {
                it->second = true;
                --left;
            }
        }
        return left == 0 && steady::now() >= settled;
    });
    l.net.socket().watch = nullptr;
    return !stopping();
}

/// Finds each room's unit in the device list; a room without one, or whose unit name two units share,
/// fails. Returns how many units answered.
int find_units(const orvel_window& w, const answer_record& answers, std::deque<room_job>& jobs) {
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
        if (auto why = answers.conflict(list.cell(row, serial_column)); !why.empty())
            stop(job, "failed", why);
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
        // The unit as discovery listed it, selected as a click would (less its address, which would
        // send every command a second time to the unit's own address).
        w.lb2.add_row(job.unit_row);
        w.lb2.set_list_index(w.lb2.row_count() - 1);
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

    /// The run is to stop: the acknowledgement awaited is given up, and nothing more is sent.
    void interrupt() {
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

/// A room the run never came to, when it was asked to stop.
void not_started(room_job& job) {
    job.out.status = "not started";
    job.to_send = false;
    for (auto& s : job.out.steps)
        s.second = "skipped";
    add_note(job, "interrupted before it started");
}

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
            // A message starts on a line of its own, not after the progress line.
            if (f.job->messages.tellp() > 0) progress.clear();
            write_messages(*f.job, err);
            progress.show(++through);
            return true;
        });
    };
    while (!stopping() && (!queue.empty() || !active.empty())) {
        while (static_cast<int>(active.size()) < o.parallel && !queue.empty() && !stopping()) {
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
        wait_unless_stopped(static_cast<int>(std::max<long long>(left, 0)) + 1, [&] {
            const auto now = steady::now();
            return std::any_of(active.begin(), active.end(),
                               [&](const in_flight& f) { return f.send->ready(now); });
        });
        if (stopping()) break;
        const auto now = steady::now();
        for (auto& f : active)
            if (f.send->ready(now)) f.send->step();
        retire();
    }
    if (!stopping()) return;
    for (auto& f : active)
        f.send->interrupt();
    retire();
    for (room_job* job : queue)
        not_started(*job);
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
        io.err << "orvelctl deploy: " << terminal_text(e.what()) << '\n';
        return exit_failure;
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
    if (!stopping()) {
        bare_link finder(io.err, o.link);
        if (!check_bound(finder.window, finder.net.socket(), io.err)) {
            io.err << "cannot listen on local port " << o.link.local_port << '\n';
            return exit_failure;
        }
        answer_record answers;
        if (discover(finder, answers, jobs, o.link.wait_ms)) units = find_units(finder.window, answers, jobs);
        if (o.link.verbose) print_log(finder.window, io.err);
        // The port is free again for the sends.
        finder.net.socket().close();
    }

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
    if (stopping()) return 128 + stop_signal;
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
        std::vector<std::string> row{terminal_text(r.room), terminal_text(r.unit), r.status};
        for (const char* b : manifest::block_names)
            row.push_back(step_of(r, b));
        row.push_back(step_of(r, set_ip_step));
        row.push_back(r.seconds > 0 ? seconds_text(r.seconds) : "-");
        row.push_back(terminal_text(r.note));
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
