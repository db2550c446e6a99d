/*
 * Runs the status, backup and restore commands over a facility manifest. Each command reads the
 * manifest without requiring the room files to exist, installs stop handlers, and discovers the
 * rooms' units on a link of its own. Status and backup then pair rooms with units through
 * match_rooms, where the first room to claim a serial keeps it. Backup passes the pairs to
 * backup_folder::keep. Restore instead reads a backup's index, checks each chosen file against it
 * and sends it, room by room on one link, only to the unit it came from. Each exits 0 when every
 * room succeeded, 1 otherwise, and 128 plus the signal number when stopped.
 */
#include "facility_commands.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/subr.h"
#include "base/text.h"
#include "files/read_file.h"
#include "link/commands.h"

#include "exit_status.h"
#include "facility_backup.h"
#include "facility_run.h"
#include "options.h"
#include "text_output.h"

namespace orvel::cli {

namespace fs = std::filesystem;

namespace {

/// A setup-and-calibration file comes and goes in one datagram.
constexpr std::size_t max_calibration_bytes = 65507;

/// Reads the manifest, or says why not (exit status 2).
bool read_or_say(const char* command, const std::string& path, manifest::facility& facility,
                 std::ostream& err) {
    // Only manifest errors are caught and turned into a message. Any other exception passes to the
    // caller.
    try {
        // false: these commands never read the rooms' setup files, so those files need not exist.
        facility = read_facility(path, false);
        return true;
    } catch (const manifest::manifest_error& e) {
        err << "orvelctl " << command << ": " << text::terminal_text(e.what()) << '\n';
        return false;
    }
}

/// One discovery (with its retries) of the given rooms' units, from a link of its own. False, with the
/// reason, when its port cannot be bound.
bool discover(const facility_options& o, const std::vector<const manifest::room*>& rooms, unit_census& census,
              std::ostream& err) {
    // The link lives only for this discovery, so its socket is released before backup's per-room
    // links bind theirs.
    bare_link finder(err, o.link);
    if (!check_bound(finder.window, finder.net.socket(), err)) {
        err << "cannot listen on local port " << o.link.local_port << '\n';
        return false;
    }
    discover_rooms(finder, census, rooms, o.link.wait_ms, o.retries);
    // The log is printed after discovery ends, so it holds every round.
    if (o.link.verbose) print_log(finder.window, err);
    return true;
}

// The pointers point into f.rooms, so they stay valid only while f is alive and unchanged.
std::vector<const manifest::room*> all_rooms(const manifest::facility& f) {
    std::vector<const manifest::room*> rooms;
    for (const auto& r : f.rooms)
        rooms.push_back(&r);
    return rooms;
}

/// Each room with its unit; a second room that reaches a unit an earlier one has is a conflict.
std::vector<backup_room> match_rooms(const std::vector<const manifest::room*>& rooms,
                                     const unit_census& census) {
    std::vector<backup_room> out;
    std::map<std::string, std::string> taken;
    for (const auto* room : rooms) {
        backup_room b{room, find_room_unit(census, *room)};
        if (b.found.unit && b.found.what == room_unit::state::present) {
            if (auto [at, fresh] = taken.emplace(b.found.unit->serial, room->name); !fresh) {
                b.found.what = room_unit::state::conflict;
                b.found.why = "room \"" + at->second + "\" has this unit too";
            }
        }
        out.push_back(std::move(b));
    }
    return out;
}

// Every state other than present and conflict is shown as "missing".
const char* state_name(room_unit::state s) {
    switch (s) {
    case room_unit::state::present:
        return "present";
    case room_unit::state::conflict:
        return "conflict";
    default:
        return "missing";
    }
}

// Every text cell of a table goes through this. JSON output keeps the raw text and relies on JSON
// escaping instead.
std::string safe(const std::string& text) {
    return text::terminal_text(text);
}

} // namespace

// Fails with exit 2 before any network traffic if the manifest cannot be read or the discovery
// port cannot bind.
int run_status(const std::vector<std::string>& args, streams& io) {
    const auto o = parse_status(args);
    const application_scope application;
    manifest::facility facility;
    if (!read_or_say("status", o.manifest, facility, io.err)) return exit_failure;
    const stop_signals stop_handlers;
    unit_census census;
    const auto rooms = all_rooms(facility);
    if (!discover(o, rooms, census, io.err)) return exit_failure;
    const auto matched = match_rooms(rooms, census);

    // Holds every serial any room reached, conflicts included. The census units left over are the
    // ones no room named.
    std::set<std::string> claimed;
    bool all_present = true;
    std::vector<std::vector<std::string>> table;
    auto rooms_json = nlohmann::ordered_json::array();
    for (const auto& m : matched) {
        const heard_unit* u = m.found.unit;
        if (u) claimed.insert(u->serial);
        all_present = all_present && m.found.what == room_unit::state::present;
        const std::string unit = u ? text::serial_digits(u->serial) : m.room->unit;
        const std::string status = state_name(m.found.what);
        // An empty unit, so a room without one still gets a full row with blank fields.
        const heard_unit none;
        const heard_unit& h = u ? *u : none;
        table.push_back({safe(m.room->name), safe(unit), status, safe(h.address), safe(h.name),
                         safe(h.format), safe(h.build), safe(m.found.why)});
        rooms_json.push_back({{"room", m.room->name},
                              {"unit", unit},
                              {"status", status},
                              {"address", h.address},
                              {"name", h.name},
                              {"format", h.format},
                              {"build", h.build},
                              {"note", m.found.why}});
    }
    auto unexpected = nlohmann::ordered_json::array();
    std::vector<std::vector<std::string>> others;
    for (const auto& u : census.units()) {
        if (claimed.count(u.serial)) continue;
        unexpected.push_back(
            {{"unit", text::serial_digits(u.serial)}, {"address", u.address}, {"name", u.name}});
        others.push_back({text::serial_digits(u.serial), safe(u.address), safe(u.name), safe(u.format)});
    }
    // JSON and the table show the same rooms. Only the table adds format to the units in no room,
    // and it prints that section only when it has rows.
    if (o.json) {
        const nlohmann::ordered_json json = {{"rooms", std::move(rooms_json)},
                                             {"unexpected", std::move(unexpected)}};
        io.out << text::json_text(json, text::json_layout::lines) << '\n';
    } else {
        io.out << aligned_table({"ROOM", "UNIT", "STATUS", "ADDRESS", "NAME", "FORMAT", "BUILD", "NOTE"},
                                table);
        if (!others.empty())
            io.out << "\nUnits in no room:\n" << aligned_table({"UNIT", "ADDRESS", "NAME", "FORMAT"}, others);
    }
    io.out.flush();
    // A stop during discovery still prints what was found, then exits 128 plus the signal number.
    if (stopping()) return stopped_status();
    // A single missing or conflicting room makes the exit 1.
    return all_present ? exit_success : exit_problems;
}

namespace {

// Shows "-" for the file and size of a room that kept nothing, rather than an empty cell and 0.
std::string kept_table(const std::vector<kept_calibration>& kept) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& k : kept)
        rows.push_back({safe(k.room), safe(k.unit), k.status, k.file.empty() ? "-" : k.file,
                        k.file.empty() ? "-" : std::to_string(k.bytes), safe(k.note)});
    return aligned_table({"ROOM", "UNIT", "STATUS", "FILE", "BYTES", "NOTE"}, rows);
}

// Holds the hash for each room, which the table leaves out. Rooms that kept nothing show empty
// strings here, not nulls as in the index.
std::string kept_json(const std::vector<kept_calibration>& kept) {
    auto rooms = nlohmann::ordered_json::array();
    for (const auto& k : kept)
        rooms.push_back({{"room", k.room},
                         {"unit", k.unit},
                         {"status", k.status},
                         {"file", k.file},
                         {"bytes", k.bytes},
                         {"sha256", k.sha256},
                         {"note", k.note}});
    return text::json_text(nlohmann::ordered_json{{"rooms", std::move(rooms)}}, text::json_layout::lines) +
           "\n";
}

} // namespace

int run_backup(const std::vector<std::string>& args, streams& io) {
    const auto o = parse_backup(args);
    const application_scope application;
    manifest::facility facility;
    if (!read_or_say("backup", o.manifest, facility, io.err)) return exit_failure;
    // The folder is claimed before discovery, so a used or unusable folder fails before anything
    // goes out on the network.
    backup_folder folder(o.dir);
    const stop_signals stop_handlers;
    unit_census census;
    const auto rooms = all_rooms(facility);
    if (!discover(o, rooms, census, io.err)) return exit_failure;
    // Conflicts found by match_rooms reach keep as conflict states, so only rooms with a unit of
    // their own are fetched.
    const auto kept = folder.keep(match_rooms(rooms, census), o, io.err);
    io.out << (o.json ? kept_json(kept) : kept_table(kept));
    io.out.flush();
    if (stopping()) return stopped_status();
    const bool all =
        std::all_of(kept.begin(), kept.end(), [](const kept_calibration& k) { return k.status == "kept"; });
    return all ? exit_success : exit_problems;
}

namespace {

/// What became of one room of a restore.
struct restored {
    std::string room, unit, status, note;
    std::size_t bytes = 0;
};

/// The file of an index entry, read once and held to the index's size and SHA-256: what is checked is
/// what is sent. Empty, with the reason, when it does not match.
std::optional<std::string> verified_file(const std::string& dir, const indexed_calibration& c,
                                         std::string& why) {
    // The index names a file in its own folder, nothing else: no path, no parent.
    if (c.file.empty() || c.file.find('/') != std::string::npos || c.file == "." || c.file == "..") {
        why = "the index names no file of its folder";
        return std::nullopt;
    }
    const std::string path = (fs::path(dir) / c.file).string();
    std::string bytes, read_why;
    // The read is capped one byte above a datagram's worth. Any size other than the index's is
    // then refused below.
    if (!files::is_regular_input(path) ||
        !files::read_file(path, bytes, &read_why, max_calibration_bytes + 1)) {
        why = "cannot read '" + c.file + "'" + (read_why.empty() ? "" : ": " + read_why);
        return std::nullopt;
    }
    // The bytes that were hashed are the bytes returned and sent, so a file changed after this
    // check cannot reach the unit.
    if (bytes.size() != c.bytes || sha256_hex(bytes) != c.sha256) {
        why = "'" + c.file + "' is not what the backup kept (its size or SHA-256 differs from the index)";
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// Restore sends one room at a time on a single link. A stop leaves the remaining rooms "not
// started" rather than interrupting a send.
int run_restore(const std::vector<std::string>& args, streams& io) {
    const auto o = parse_restore(args);
    const application_scope application;
    manifest::facility facility;
    if (!read_or_say("restore", o.manifest, facility, io.err)) return exit_failure;
    const auto index = read_backup_index(o.dir);
    std::vector<const indexed_calibration*> chosen;
    // With no rooms named, every entry that kept a file is chosen. With rooms named, matching
    // entries are chosen even if they kept no file, so the check below can report that.
    for (const auto& c : index)
        if (o.rooms.empty() ? !c.file.empty()
                            : std::find(o.rooms.begin(), o.rooms.end(), c.room) != o.rooms.end())
            chosen.push_back(&c);
    // A named room absent from the index is a usage error, and a room present but with no file is
    // an input error. Both end the run before any discovery.
    for (const auto& name : o.rooms) {
        const auto it = std::find_if(chosen.begin(), chosen.end(), [&](auto* c) { return c->room == name; });
        if (it == chosen.end()) throw usage_error("the backup has no room \"" + safe(name) + "\"");
        if ((*it)->file.empty()) throw input_error("the backup kept no file of room \"" + safe(name) + "\"");
    }

    const stop_signals stop_handlers;
    std::vector<restored> out;
    std::vector<const manifest::room*> rooms;
    for (const auto* c : chosen) {
        const auto room = std::find_if(facility.rooms.begin(), facility.rooms.end(),
                                       [&](const manifest::room& r) { return r.name == c->room; });
        // rooms and out run parallel to chosen. A room dropped from the manifest gets a null entry
        // and fails below.
        rooms.push_back(room == facility.rooms.end() ? nullptr : &*room);
        out.push_back({c->room, c->unit, "", "", c->bytes});
    }
    std::vector<const manifest::room*> wanted;
    for (const auto* r : rooms)
        if (r) wanted.push_back(r);
    unit_census census;
    bare_link sender(io.err, o.link);
    if (!check_bound(sender.window, sender.net.socket(), io.err)) {
        io.err << "cannot listen on local port " << o.link.local_port << '\n';
        return exit_failure;
    }
    // Discovery covers only rooms still in the manifest, and it runs on the same link that sends
    // afterwards.
    discover_rooms(sender, census, wanted, o.link.wait_ms, o.retries);
    sender.plat.answer_yes = true;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        auto& r = out[i];
        auto fail = [&](const char* status, const std::string& why) {
            r.status = status;
            r.note = why;
        };
        if (stopping()) {
            fail("not started", "interrupted before it started");
            continue;
        }
        if (!rooms[i]) {
            fail("failed", "the manifest has no room \"" + r.room + "\" any more");
            continue;
        }
        const auto found = find_room_unit(census, *rooms[i]);
        if (!found.unit || found.what != room_unit::state::present) {
            fail("failed", found.why);
            continue;
        }
        // Only to the unit the backup came from, and only while the manifest still gives it this room.
        if (text::serial_digits(found.unit->serial) != chosen[i]->unit) {
            fail("failed", "the manifest gives this room unit " + text::serial_digits(found.unit->serial) +
                               ", not the backup's " + chosen[i]->unit);
            continue;
        }
        std::string why;
        const auto bytes = verified_file(o.dir, *chosen[i], why);
        if (!bytes) {
            fail("refused", why);
            continue;
        }
        auto& w = sender.window;
        // Clearing the list first makes this unit the only row, so the row select_unit chooses
        // (the last one) is the row sent to.
        w.discovery.lb2.delete_all_rows();
        select_unit(w, *found.unit);
        // The socket's count of sent datagrams is the only sign a send happened. If the count is
        // unchanged, nothing went out for this data format.
        const int before = sender.net.socket().sent();
        w.commands.Tx2selected(link::token::putqzc, *bytes, false);
        if (sender.net.socket().sent() == before)
            fail("failed", "the unit's data format takes no setup file");
        else
            r.status = "sent";
    }
    if (o.link.verbose) print_log(sender.window, io.err);

    bool all = true;
    std::vector<std::vector<std::string>> table;
    auto sent = nlohmann::ordered_json::array();
    for (const auto& r : out) {
        // Every room must be "sent" for exit 0; any "failed", "refused" or "not started" makes it
        // 1.
        all = all && r.status == "sent";
        table.push_back({safe(r.room), safe(r.unit), r.status, std::to_string(r.bytes), safe(r.note)});
        sent.push_back(
            {{"room", r.room}, {"unit", r.unit}, {"status", r.status}, {"bytes", r.bytes}, {"note", r.note}});
    }
    if (o.json)
        io.out << text::json_text(nlohmann::ordered_json{{"rooms", std::move(sent)}},
                                  text::json_layout::lines)
               << '\n';
    else
        io.out << aligned_table({"ROOM", "UNIT", "STATUS", "BYTES", "NOTE"}, table);
    io.out.flush();
    if (stopping()) return stopped_status();
    return all ? exit_success : exit_problems;
}

} // namespace orvel::cli
