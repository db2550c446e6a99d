#pragma once
// What the facility commands (deploy, status, backup, restore) share: the manifest, stop signals, the
// progress line, one discovery of every room's unit (asked again for the rooms still missing), and a
// runner that has several rooms on their way at once, each through a link of its own.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "facility_manifest.h"
#include "link_session.h"

namespace orvel::cli {

using steady = std::chrono::steady_clock;

/// Reads a manifest; with `files_must_exist`, a room's file that is not there is the manifest's mistake
/// too, told with its line. Throws manifest::manifest_error.
manifest::facility read_facility(const std::string& path, bool files_must_exist);

// --- stopping --------------------------------------------------------------------------------------

/// While it lives, SIGINT and SIGTERM only note that the run is to stop: the run starts nothing new,
/// gives up what it awaits and still prints what became of every room.
class stop_signals {
public:
    stop_signals();
    ~stop_signals();
    stop_signals(const stop_signals&) = delete;
    stop_signals& operator=(const stop_signals&) = delete;

private:
    struct saved;
    std::unique_ptr<saved> saved_;
};

/// A stop signal came.
bool stopping();
/// 128 and the number of the signal that came: what a shell expects of a program it stopped.
int stopped_status();

/// wait_for in short slices, so that a stop signal ends the wait within one. True when `done` held.
bool wait_unless_stopped(int ms, const std::function<bool()>& done);

/// "rooms done N of M" on a terminal, rewritten in place; nothing when standard output is not one.
class progress_line {
public:
    progress_line(std::ostream& out, std::size_t total);
    void show(std::size_t done);
    void clear();

private:
    std::ostream& out_;
    std::size_t total_;
    bool shown_;
};

// --- discovery -------------------------------------------------------------------------------------

/// A unit as its discovery answer gave it.
struct heard_unit {
    std::string serial; ///< 10 raw bytes
    std::string address, name, format, build, device;
    bool operator==(const heard_unit&) const = default;
};

/// Every unit that answered, once each, in the order first heard; and the serials that answered in two
/// different ways. A unit answers twice in the same words; two different answers for one serial
/// (another address, another format) mean two responders claim that unit.
class unit_census {
public:
    void hear(const link::datagram& d);
    const std::vector<heard_unit>& units() const { return units_; }
    const heard_unit* by_serial(const std::string& serial) const;
    /// Why the unit of this serial cannot be trusted, or empty.
    std::string conflict(const std::string& serial) const;

private:
    std::vector<heard_unit> units_;
    std::map<std::string, std::size_t> index_;
    std::map<std::string, heard_unit> second_;
};

/// What discovery found for one room.
struct room_unit {
    const heard_unit* unit = nullptr; ///< its unit; also set with a conflict
    enum class state { present, missing, conflict } what = state::missing;
    std::string why; ///< for missing and conflict
};

/// A room's unit by serial or by name. Two rooms that reach one unit are the caller's to tell.
room_unit find_room_unit(const unit_census& census, const manifest::room& room);

/// Discovers the rooms' units: one discovery, then up to `retries` more for rooms whose unit has not
/// answered yet, each waiting longer than the last. A round ends early once every room named by serial
/// has answered and half a second has passed (a second responder answers the same broadcast). False
/// when the run was asked to stop.
bool discover_rooms(bare_link& l, unit_census& census, const std::vector<const manifest::room*>& rooms,
                    int wait_ms, int retries);

/// The device-list row of a unit, as discovery lists it.
std::vector<std::string> device_row(const heard_unit& u);
/// A window model that has its unit selected as a click on its row would (less its address, which
/// would send every command a second time to the unit's own address).
void select_unit(orvel_window& w, const heard_unit& u);

// --- several rooms at once -------------------------------------------------------------------------

/// One room's work through a link of its own, a step at a time: each step awaits an answer for a
/// while, and the runner calls `step` when it came or the wait is over.
class room_task {
public:
    virtual ~room_task() = default;
    virtual bool through() const = 0;
    virtual bool ready(steady::time_point now) const = 0;
    virtual steady::time_point deadline() const = 0;
    virtual void step() = 0;
    /// The run is to stop: what is awaited is given up and nothing more is sent.
    virtual void interrupt() = 0;
};

/// Runs `count` tasks, up to `parallel` at once, making task i when its turn comes (nothing when it
/// needs none) and calling `finished(i)` when it is through. On a stop signal nothing new starts, the
/// tasks in flight are interrupted, and `not_started(i)` is called for every task never made.
void run_rooms(std::size_t count, int parallel,
               const std::function<std::unique_ptr<room_task>(std::size_t)>& make,
               const std::function<void(std::size_t)>& finished,
               const std::function<void(std::size_t)>& not_started);

/// The local port of a room's own link: with one room at a time the one asked for, as the
/// single-unit commands use; with more, any free one (an answer names no unit).
std::uint16_t room_local_port(const link_options& o, int parallel);

} // namespace orvel::cli
