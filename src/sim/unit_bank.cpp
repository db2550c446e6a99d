/*
 * Builds the simulated units from the options or from a facility manifest, and fans each datagram
 * out to all of them. dispatch hands the datagram to every unit in order and merges their replies.
 * It also collects a summary for each unit whose blocks changed and condenses the notes into one
 * log line. make_units and make_facility_units give each unit its serial, name, address, format
 * and calibration. In make_facility_units, the counted serials are kept apart, ignoring case, from
 * the serials the manifest's rooms give.
 */
#include "unit_bank.h"

#include <algorithm>
#include <set>

#include "base/subr.h"
#include "base/text.h"

#include "serials.h"

namespace orvel::sim {

namespace {

/// The unit's name for the log, cut short: "@QZsetip" may have given it any bytes, and many.
std::string unit_label(const sim_unit& u) {
    constexpr std::size_t shown = 24;
    const std::string& name = u.identity().name;
    return "\"" + printable(std::string_view(name).substr(0, shown)) + (name.size() > shown ? "...\"" : "\"");
}

} // namespace

dispatch_result unit_bank::dispatch(std::string_view datagram, std::string_view source,
                                    sim_clock::time_point now) {
    dispatch_result out;
    std::vector<sim_result> results;
    results.reserve(units_.size());
    // Every unit sees every datagram, including those meant for other serials, which it reports as
    // not_mine.
    for (auto& u : units_)
        results.push_back(u.handle(datagram, now));

    std::size_t most_replies = 0;
    for (const auto& r : results)
        most_replies = std::max(most_replies, r.replies.size());
    // Replies are interleaved by rank. With three units each answering discovery twice, the order
    // is A, B, C, A, B, C, so every unit's first reply goes out before any second one.
    for (std::size_t k = 0; k < most_replies; ++k)
        for (auto& r : results)
            if (k < r.replies.size()) out.replies.push_back(std::move(r.replies[k]));

    std::size_t answered = 0;
    std::size_t restarting = 0;
    std::string notes;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        if (r.blocks_changed) out.summaries.push_back(units_[i].summary());
        // Units that took the datagram as not theirs add nothing to the counts or the notes.
        if (r.what == outcome::not_mine) continue;
        answered += r.what == outcome::answered;
        restarting += r.what == outcome::restarting;
        // Notes stop being appended once the text reaches 400 characters; the last note added can
        // carry it past that.
        if (notes.size() < 400) notes += (notes.empty() ? "" : "; ") + unit_label(units_[i]) + ": " + r.note;
    }
    std::string from = "from " + std::string(source) + ": ";
    // With a single unit, discovery falls through to the note branch, which names that unit.
    if (datagram == "@QZdev" && units_.size() > 1) {
        // One line for the whole discovery, not one per unit.
        out.log = from + "discovery answered by " + subr::str(static_cast<long long>(answered)) + " of " +
                  subr::str(static_cast<long long>(units_.size())) + " units";
        if (restarting) out.log += " (" + subr::str(static_cast<long long>(restarting)) + " restarting)";
    } else if (!notes.empty()) {
        out.log = from + notes;
    } else {
        // Every unit ignored it for the same reason (the note of the last names the serial sent).
        out.log = from + (results.empty() ? std::string("no units") : results.back().note);
    }
    return out;
}

std::string default_calibration() {
    static const char text[] = "orvel-sim calibration\r\n"
                               "keys,1,2:3\r\n"
                               "\0\xFF\xFE,zero:and high bytes\n"
                               "end\r\n";
    // The length comes from sizeof, less the terminating zero, so the embedded zero byte and every
    // byte after it stay in the file. Building the string from the pointer alone would stop at
    // that zero.
    return std::string(text, sizeof text - 1);
}

std::string unit_calibration(const unit_identity& id) {
    std::string hex = text::serial_hex(id.serial);
    // Guards pop_back against an empty serial_hex text.
    if (!hex.empty()) hex.pop_back();
    return default_calibration() + "unit " + hex + " " + id.name + "\r\n";
}

std::vector<sim_unit> make_units(const sim_options& options, const std::optional<std::string>& calibration,
                                 const std::string& address) {
    // options.units is 1 by default and between 1 and max_units after parse_options, so at least
    // one serial is made.
    auto serials = make_serials(static_cast<std::size_t>(options.units), options.serial);
    std::vector<sim_unit> units;
    units.reserve(serials.size());
    for (std::size_t i = 0; i < serials.size(); ++i) {
        unit_identity id;
        id.serial = serials[i];
        id.format = options.format;
        id.address = address;
        std::string number = subr::str(static_cast<long long>(i) + 1);
        // A lone unit takes --name as given, and several units get " 1", " 2", ... appended to it.
        // Without --name, the units are named "Sim 1", "Sim 2", ...
        if (options.name)
            id.name = options.units == 1 ? *options.name : *options.name + " " + number;
        else
            id.name = "Sim " + number;
        // A --cal file is the same text for every unit; otherwise each unit gets its own file
        // naming its serial and name.
        std::string cal = calibration ? *calibration : unit_calibration(id);
        units.emplace_back(std::move(id), std::move(cal), std::chrono::milliseconds(options.restart_ms));
    }
    return units;
}

std::vector<sim_unit> make_facility_units(const manifest::facility& facility, const sim_options& options,
                                          const std::optional<std::string>& calibration,
                                          const std::string& address) {
    std::set<std::string> given;
    for (const auto& room : facility.rooms)
        if (room.serial) given.insert(fold_case(*room.serial));
    // Enough counted serials for every room, less those that a room gives.
    std::vector<std::string> spare;
    // Asking for as many serials as rooms plus given serials leaves at least as many spares as
    // rooms after filtering. Each given serial can remove at most one counted serial, because
    // counted serials differ even when case is ignored. So spare[next_spare++] below stays in
    // range. For example, 3 rooms with 1 given serial: 4 counted, at most 1 dropped, at least 3
    // spares, and 2 used.
    for (const auto& s : make_serials(facility.rooms.size() + given.size(), options.serial))
        if (!given.count(fold_case(s))) spare.push_back(s);
    std::vector<sim_unit> units;
    units.reserve(facility.rooms.size());
    std::size_t next_spare = 0;
    for (const auto& room : facility.rooms) {
        unit_identity id;
        id.format = options.format;
        id.address = address;
        if (room.serial) {
            id.serial = *room.serial;
            id.name = room.name;
            // Commas in a room's name become spaces rather than rejecting the manifest, while a
            // comma in a room's unit name throws below.
            std::replace(id.name.begin(), id.name.end(), ',', ' ');
        } else {
            if (room.unit.find(',') != std::string::npos)
                throw option_error("the unit name \"" + room.unit + "\" of room \"" + room.name +
                                   "\" holds a comma, which no discovery reply can carry");
            // Only rooms without a serial use up spares, in room order.
            id.serial = spare[next_spare++];
            id.name = room.unit;
        }
        std::string cal = calibration ? *calibration : unit_calibration(id);
        units.emplace_back(std::move(id), std::move(cal), std::chrono::milliseconds(options.restart_ms));
    }
    return units;
}

} // namespace orvel::sim
