/*
 * Provides the shared machinery of the facility commands: reading a manifest, noticing SIGINT and
 * SIGTERM, a progress line, finding units by broadcast discovery, and running several rooms' tasks
 * at once. stop_signals sets a flag that wait_unless_stopped checks at least every 50 ms, and both
 * run_rooms and discover_rooms end early once it is set. unit_census collects discovery answers,
 * keeping the first and one differing answer for each serial. find_room_unit turns these answers
 * into a room's present, missing or conflict state. run_rooms drives room_task objects through the
 * Qt event loop, stepping each one when its answer has come or its deadline has passed.
 */
#include "facility_run.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <iostream>

#include <unistd.h>

#include <QCoreApplication>

#include "base/subr.h"
#include "base/text.h"
#include "link/commands.h"
#include "link/reply_parser.h"

namespace orvel::cli {

manifest::facility read_facility(const std::string& path, bool files_must_exist) {
    auto facility = manifest::read_manifest(path);
    if (!files_must_exist) return facility;
    // With files_must_exist, every room's file must be a regular file. The error names the room
    // from 1, so the third room reads "room 3, key "file"", and points at the room's file line.
    for (std::size_t i = 0; i < facility.rooms.size(); ++i) {
        const auto& room = facility.rooms[i];
        std::error_code ec;
        if (!std::filesystem::is_regular_file(room.path, ec))
            throw manifest::manifest_error(path, room.file_line,
                                           "room " + std::to_string(i + 1) + ", key \"file\"",
                                           "no setup file '" + room.path.string() + "'");
    }
    return facility;
}

// --- stopping --------------------------------------------------------------------------------------

namespace {

/// The signal that asked the run to stop, or 0.
volatile std::sig_atomic_t stop_signal = 0;

/// How soon a stop signal is noticed while the run waits on the network.
constexpr int stop_check_ms = 50;

} // namespace

struct stop_signals::saved {
    struct sigaction interrupt {};
    struct sigaction terminate {};
};

// The flag is cleared for each new run. The handler only stores the signal number, which is all a
// handler may do with a sig_atomic_t.
stop_signals::stop_signals() : saved_(std::make_unique<saved>()) {
    stop_signal = 0;
    struct sigaction a {};
    a.sa_handler = [](int number) { stop_signal = number; };
    sigemptyset(&a.sa_mask);
    ::sigaction(SIGINT, &a, &saved_->interrupt);
    ::sigaction(SIGTERM, &a, &saved_->terminate);
}

// Restores whatever handlers were in place before, so a signal after the run behaves as it did
// before.
stop_signals::~stop_signals() {
    ::sigaction(SIGINT, &saved_->interrupt, nullptr);
    ::sigaction(SIGTERM, &saved_->terminate, nullptr);
}

bool stopping() {
    return stop_signal != 0;
}

// Meaningful only after stopping(). SIGINT, which is 2 on Linux, gives 130, as shells report.
int stopped_status() {
    return 128 + stop_signal;
}

// Waits in slices of at most 50 ms, so a stop is seen quickly. For example, 120 ms runs as 50, 50
// and 20. Returns false on a stop. Otherwise it returns true once done holds, or at the end only
// if done holds then; an empty done at the end gives false.
bool wait_unless_stopped(int ms, const std::function<bool()>& done) {
    const auto end = steady::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (stopping()) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - steady::now()).count();
        if (left <= 0) return done && done();
        if (wait_for(static_cast<int>(std::min<long long>(left, stop_check_ms)), done)) return true;
    }
}

// Shown only when writing to std::cout and stdout is a terminal, so piped or redirected output
// carries no control codes.
progress_line::progress_line(std::ostream& out, std::size_t total)
    : out_(out), total_(total), shown_(&out == &std::cout && ::isatty(STDOUT_FILENO) == 1) {}

void progress_line::show(std::size_t done) {
    // "\r" returns to the start of the line and "\033[K" erases what is left of it, so each count
    // overwrites the last.
    if (shown_) out_ << "\rrooms done " << done << " of " << total_ << "\033[K" << std::flush;
}

void progress_line::clear() {
    if (shown_) out_ << "\r\033[K" << std::flush;
}

// --- discovery -------------------------------------------------------------------------------------

void unit_census::hear(const link::datagram& d) {
    // Only complete replies carrying the discovery token count. Anything else on the socket is
    // ignored.
    const auto reply = link::parse_reply(d.data);
    if (!subr::iequals(reply.token, link::reply_token::dev)) return;
    const auto r = link::parse_discovery_fields(reply.rest);
    if (!r.complete) return;
    heard_unit u{r.serial, d.source_address, r.unit_name, r.format, r.build_date, r.device};
    // index_ maps a serial to its position in units_. The first answer for a serial is the one
    // lookups return.
    const auto [at, fresh] = index_.emplace(r.serial, units_.size());
    if (fresh) {
        units_.push_back(std::move(u));
        return;
    }
    // Two are enough to tell; a flood of answers keeps no more.
    if (!(units_[at->second] == u)) second_.emplace(r.serial, std::move(u));
}

const heard_unit* unit_census::by_serial(const std::string& serial) const {
    const auto it = index_.find(serial);
    return it == index_.end() ? nullptr : &units_[it->second];
}

// Empty when the serial answered only one way. by_serial cannot be null here, because second_ only
// holds serials already indexed.
std::string unit_census::conflict(const std::string& serial) const {
    const auto it = second_.find(serial);
    if (it == second_.end()) return {};
    const heard_unit& first = *by_serial(serial);
    auto said = [](const heard_unit& u) {
        return u.address + " \"" + u.name + "\" format \"" + u.format + "\"";
    };
    return "its serial answered twice, differently: " + said(first) + " and " + said(it->second);
}

// A room named by serial is looked up directly. Otherwise unit names are matched regardless of
// case; for example, two units both named "lab" give "2 units are named "lab"; give its serial
// instead".
room_unit find_room_unit(const unit_census& census, const manifest::room& room) {
    room_unit found;
    if (room.serial) {
        found.unit = census.by_serial(*room.serial);
        if (!found.unit) found.why = "no unit " + room.unit + " answered";
    } else {
        std::size_t named = 0;
        for (const auto& u : census.units()) {
            if (!subr::iequals(u.name, room.unit)) continue;
            ++named;
            found.unit = &u;
        }
        if (named == 0) found.why = "no unit " + room.unit + " answered";
        if (named > 1) {
            found.what = room_unit::state::conflict;
            found.why =
                std::to_string(named) + " units are named \"" + room.unit + "\"; give its serial instead";
            return found;
        }
    }
    // A unit found by either route is still a conflict if its serial answered in two different
    // ways.
    if (!found.unit) return found;
    found.what = room_unit::state::present;
    if (auto why = census.conflict(found.unit->serial); !why.empty()) {
        found.what = room_unit::state::conflict;
        found.why = why;
    }
    return found;
}

namespace {

/// However soon every room's unit has answered, a round listens this long (or its whole wait, when
/// shorter): a second responder claiming a serial answers the same broadcast, so it is heard too.
constexpr int settle_ms = 500;

/// One discovery round for the rooms still missing; ends early when every one of them is named by
/// serial and has answered.
void discovery_round(bare_link& l, const unit_census& census,
                     const std::vector<const manifest::room*>& missing, int wait_ms) {
    bool all_by_serial = true;
    for (const auto* room : missing)
        all_by_serial = all_by_serial && room->serial.has_value();
    // Even when every unit has answered, a round listens at least 500 ms, or its whole wait when
    // that is shorter.
    const auto settled = steady::now() + std::chrono::milliseconds(std::min(wait_ms, settle_ms));
    l.window.discovery.ksend_Action();
    // Rooms named by name always wait the full round, because another unit with the same name may
    // still answer.
    wait_unless_stopped(wait_ms, [&] {
        if (!all_by_serial || steady::now() < settled) return false;
        return std::all_of(missing.begin(), missing.end(),
                           [&](const manifest::room* r) { return census.by_serial(*r->serial) != nullptr; });
    });
}

} // namespace

bool discover_rooms(bare_link& l, unit_census& census, const std::vector<const manifest::room*>& rooms,
                    int wait_ms, int retries) {
    // The watcher holds census by reference and is cleared before returning, so it never outlives
    // this call.
    l.net.socket().watch = [&census](const link::datagram& d) { census.hear(d); };
    std::vector<const manifest::room*> missing = rooms;
    for (int round = 0; round <= retries && !stopping(); ++round) {
        // Each round waits half as long again as the first, once more: a unit slow to answer, or whose
        // answer was lost, has a longer chance each time.
        discovery_round(l, census, missing, wait_ms + round * wait_ms / 2);
        std::erase_if(missing, [&](const manifest::room* r) {
            // A conflicting room is dropped from missing too: more answers cannot make it present.
            return find_room_unit(census, *r).what != room_unit::state::missing;
        });
        if (missing.empty()) break;
    }
    l.net.socket().watch = nullptr;
    // False when a stop cut discovery short. The census keeps whatever answered before the stop.
    return !stopping();
}

// Gives the column order of the window's discovery list. select_unit appends rows in this order.
std::vector<std::string> device_row(const heard_unit& u) {
    return {u.device, u.name, u.format, u.address, u.build, text::serial_hex(u.serial), u.serial};
}

void select_unit(orvel_window& w, const heard_unit& u) {
    w.discovery.lb2.add_row(device_row(u));
    // The chosen row is always the last one added, so callers clear the list first when only this
    // unit should be in it.
    w.discovery.choose_unit(w.discovery.lb2.row_count() - 1);
    w.discovery.orveldataformat = link::data_format_of(u.format);
}

// --- several rooms at once -------------------------------------------------------------------------

void run_rooms(std::size_t count, int parallel,
               const std::function<std::unique_ptr<room_task>(std::size_t)>& make,
               const std::function<void(std::size_t)>& finished,
               const std::function<void(std::size_t)>& not_started) {
    // Holds at most parallel tasks at a time. make may return null for a room with nothing to do,
    // and that room is reported finished at once.
    struct in_flight {
        std::size_t index;
        std::unique_ptr<room_task> task;
    };
    std::vector<in_flight> active;
    std::size_t next = 0;
    // Calls finished for every task that is through and drops it. This runs right after starting,
    // so a task that finished in its constructor never waits.
    auto retire = [&] {
        std::erase_if(active, [&](const in_flight& f) {
            if (!f.task->through()) return false;
            finished(f.index);
            return true;
        });
    };
    while (!stopping() && (next < count || !active.empty())) {
        while (static_cast<int>(active.size()) < parallel && next < count && !stopping()) {
            const std::size_t i = next++;
            if (auto task = make(i))
                active.push_back({i, std::move(task)});
            else
                finished(i);
        }
        retire();
        if (active.empty()) continue;
        // Every room left awaits an answer: run the event loop until one can go on.
        auto soonest = active.front().task->deadline();
        for (const auto& f : active)
            soonest = std::min(soonest, f.task->deadline());
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - steady::now()).count();
        wait_unless_stopped(static_cast<int>(std::max<long long>(left, 0)) + 1, [&] {
            const auto now = steady::now();
            return std::any_of(active.begin(), active.end(),
                               [&](const in_flight& f) { return f.task->ready(now); });
        });
        if (stopping()) break;
        // What arrived while the wait ran out (a busy machine may not have run the loop for a while)
        // is read before any task is told its wait is over.
        QCoreApplication::processEvents();
        const auto now = steady::now();
        // Each ready task takes one step, which may send a new request with a new deadline rather
        // than finish.
        for (auto& f : active)
            if (f.task->ready(now)) f.task->step();
        retire();
    }
    // On a stop, active tasks are interrupted and retired, so finished still runs for each of
    // them. Rooms never started are reported through not_started.
    if (!stopping()) return;
    for (auto& f : active)
        f.task->interrupt();
    retire();
    for (; next < count; ++next)
        not_started(next);
}

// Only a single room at a time uses the configured port. With several at once, each room's link
// gets 0, because they cannot all bind the same port.
std::uint16_t room_local_port(const link_options& o, int parallel) {
    return parallel == 1 ? o.local_port : 0;
}

} // namespace orvel::cli
