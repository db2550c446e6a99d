/*
 * Implements one simulated unit as a function of incoming datagrams and their arrival times.
 * handle recognises discovery, matches a command token and this unit's serial, and passes the
 * remaining payload to command. command then stores a block, answers a request, takes a new
 * identity or starts a quiet period. Each outcome comes back as a sim_result with the replies to
 * send, a log note and whether the summary should be reprinted; nothing is sent here. State lives
 * in identity_, calibration_, blocks_ and quiet_until_, and only handle, through command,
 * store_block and setip, changes it.
 */
#include "sim_unit.h"

#include <array>

#include "base/subr.h"
#include "base/text.h"
#include "blocks/block_bytes.h"

#include "serials.h"

namespace orvel::sim {

namespace {

using namespace std::string_view_literals;
using subr::str;

// Matched only as the whole datagram; any longer datagram starting with it is rejected in handle.
constexpr std::string_view discovery = "@QZdev";
// No token is the start of another, so the first that starts a datagram is its command.
constexpr std::array<std::string_view, 10> tokens{
    "@QZzorio"sv,  "@QZzorname"sv, "@QZpallet"sv,   "@QZsetip"sv,    "@QZgetqzc"sv,
    "@QZputqzc"sv, "@QZrestart"sv, "@QZGettrims"sv, "@QZSettrims"sv, "@QZResettrims"sv,
};
constexpr std::size_t setip_address_length = 4;
constexpr std::size_t setip_name_length = 10;

std::string size_text(std::size_t n) {
    return str(static_cast<long long>(n)) + (n == 1 ? " byte" : " bytes");
}

/// The start of a datagram for the log.
std::string preview(std::string_view data) {
    // Caps the shown bytes at 24 so a large block cannot flood the log line; the full size is
    // still given.
    constexpr std::size_t shown = 24;
    return "\"" + printable(data.substr(0, shown)) + (data.size() > shown ? "...\"" : "\"") + " (" +
           size_text(data.size()) + ")";
}

// A rejection carries no replies and leaves blocks_changed false, so the caller sends nothing and
// prints no summary.
sim_result ignored(outcome what, std::string note) {
    return {what, {}, std::move(note), false};
}

} // namespace

sim_unit::sim_unit(unit_identity identity, std::string calibration, std::chrono::milliseconds restart_quiet)
    : identity_(std::move(identity)), calibration_(std::move(calibration)), restart_quiet_(restart_quiet) {}

int sim_unit::format_version() const {
    return subr::ival(identity_.format);
}

// The serial goes last and raw, after ':', so its bytes may hold commas, colons or zero bytes, as
// make_serials' default does. Name and format must hold no comma, which parse_options, setip and
// make_facility_units enforce.
std::string sim_unit::discovery_reply() const {
    return "*QZdev," + identity_.device + "," + identity_.build + "," + identity_.name + "," +
           identity_.format + "," + identity_.address + ":" + identity_.serial;
}

std::string sim_unit::summary() const {
    std::string hex = text::serial_hex(identity_.serial);
    // Drops the last character of serial_hex's text before it goes into the heading, as
    // unit_calibration also does.
    hex.pop_back();
    return "unit \"" + printable(identity_.name) + "\" (serial " + hex + ", address " + identity_.address +
           ", format \"" + printable(identity_.format) + "\") holds:\n" + block_summary(blocks_);
}

sim_result sim_unit::handle(std::string_view datagram, sim_clock::time_point now) {
    // The unit is quiet only while now is before quiet_until_, which @QZrestart sets.
    bool quiet = now < quiet_until_;
    if (datagram == discovery) {
        if (quiet) return ignored(outcome::restarting, "restarting: discovery not answered");
        // A real unit answers once as heard by broadcast and once by unicast; both reach the sender.
        std::string reply = discovery_reply();
        return {outcome::answered, {reply, reply}, "discovery answered twice", false};
    }
    if (datagram.starts_with(discovery))
        return ignored(outcome::not_mine, "discovery with extra bytes " + preview(datagram) + ": ignored");
    // Tokens are compared byte for byte, so "@QZgettrims" in lower case matches nothing and is
    // ignored as unknown.
    std::string_view token;
    for (auto t : tokens)
        if (datagram.starts_with(t)) token = t;
    if (token.empty())
        return ignored(outcome::not_mine, "unknown datagram " + preview(datagram) + ": ignored");
    // A datagram that stops inside the serial names no unit, so it is reported as not_mine rather
    // than malformed.
    if (datagram.size() < token.size() + serial_length)
        return ignored(outcome::not_mine, std::string(token) + " truncated inside the serial " +
                                              preview(datagram) + ": ignored");
    std::string_view serial = datagram.substr(token.size(), serial_length);
    // This is an exact byte comparison, so a serial differing only in letter case is another unit
    // here, although the editor takes them for one. This is why make_serials avoids such pairs.
    if (serial != identity_.serial)
        return ignored(outcome::not_mine, std::string(token) + " for serial " + text::serial_hex(serial) +
                                              "matches no unit: ignored");
    // Checked only after the serial matches. During a restart, other units' commands still show as
    // not_mine, and only this unit's show as restarting.
    if (quiet) return ignored(outcome::restarting, std::string(token) + ": restarting, ignored");
    // The payload is everything after the token and the serial; it may be empty.
    return command(token, datagram.substr(token.size() + serial_length), now);
}

sim_result sim_unit::command(std::string_view token, std::string_view payload, sim_clock::time_point now) {
    const std::string name(token);
    // Shared by the commands that take no payload: any extra byte makes them malformed, and
    // nothing changes.
    auto no_payload = [&] {
        return ignored(outcome::malformed, name + " with " + size_text(payload.size()) +
                                               " of payload where none belongs: ignored");
    };
    if (token == "@QZzorio")
        return store_block(blocks_.io_map, payload, blocks::io_map_length, "*QZzorio", "I/O map");
    if (token == "@QZzorname") {
        // The block's layout follows the unit's data-format version; a unit of another version takes
        // either layout (the editor sends it none).
        std::size_t length = format_version() == 5                     ? blocks::names5_length
                             : format_version() == 6                   ? blocks::names6_length
                             : payload.size() == blocks::names5_length ? blocks::names5_length
                                                                       : blocks::names6_length;
        return store_block(blocks_.names, payload, length, "*QZzorname", "names");
    }
    if (token == "@QZpallet")
        return store_block(blocks_.pallet, payload, blocks::pallet_length, "*QZpallet", "pallet");
    // An empty ack stores the trims block without sending any reply datagram.
    if (token == "@QZSettrims") return store_block(blocks_.trims, payload, blocks::trims_length, "", "trims");
    if (token == "@QZsetip") return setip(payload);
    if (token == "@QZgetqzc") {
        if (!payload.empty()) return no_payload();
        return {outcome::answered,
                {"*QZgetqzc," + calibration_},
                "calibration file sent (" + size_text(calibration_.size()) + ")",
                false};
    }
    if (token == "@QZputqzc") {
        // Any payload, empty included, replaces the calibration file outright. blocks_changed
        // stays false, so no summary is printed.
        calibration_ = payload;
        return {outcome::answered, {}, "calibration file stored (" + size_text(payload.size()) + ")", false};
    }
    if (token == "@QZrestart") {
        if (!payload.empty()) return no_payload();
        // From now until now + restart_quiet_, handle ignores discovery and this unit's commands.
        // With 0 ms the quiet period is empty, since now < now is false.
        quiet_until_ = now + restart_quiet_;
        return {outcome::answered, {}, "restarting: quiet for " + str(restart_quiet_.count()) + " ms", false};
    }
    if (token == "@QZGettrims") {
        if (!payload.empty()) return no_payload();
        // Not acknowledged by the editor, which only logs it; it shows what "Recall Trims" would get.
        std::string trims = blocks_.trims.empty() ? std::string(blocks::trims_length, '\xFF') : blocks_.trims;
        return {outcome::answered, {"*QZGettrims," + trims}, "trims sent", false};
    }
    // "@QZResettrims"
    if (!payload.empty()) return no_payload();
    // Unlike the 0xFF fallback of @QZGettrims, the reset stores zero bytes. blocks_changed is
    // true, so the summary shows the new trims.
    blocks_.trims.assign(blocks::trims_length, '\0');
    return {outcome::answered, {}, "trims reset to 0", true};
}

sim_result sim_unit::store_block(std::string& slot, std::string_view payload, std::size_t length,
                                 std::string_view ack, std::string_view what) {
    // Sizes must match exactly; a short or long block leaves the slot as it was.
    if (payload.size() != length)
        return ignored(outcome::malformed, std::string(what) + " of " + size_text(payload.size()) +
                                               " where " + size_text(length) + " belong: ignored");
    // Replaces the whole previous block in the slot.
    slot = payload;
    sim_result r{outcome::answered, {}, std::string(what) + " stored (" + size_text(length) + ")", true};
    if (!ack.empty()) {
        r.replies.emplace_back(ack);
        r.note += ", acknowledged";
    }
    return r;
}

sim_result sim_unit::setip(std::string_view payload) {
    // Needs at least 4 address bytes and 10 name bytes; any bytes after the 14th are ignored.
    if (payload.size() < setip_address_length + setip_name_length)
        return ignored(outcome::malformed,
                       "@QZsetip with " + size_text(payload.size()) + " of payload where " +
                           size_text(setip_address_length + setip_name_length) + " belong: ignored");
    std::string address;
    for (std::size_t i = 0; i < setip_address_length; ++i)
        address += (i ? "." : "") + str(static_cast<unsigned char>(payload[i]));
    // The name is 10 bytes, filled with spaces; whatever follows is not part of it. A unit keeps no
    // longer name, so an oversized datagram cannot grow every later discovery reply.
    std::string name(payload.substr(setip_address_length, setip_name_length));
    // Strips trailing spaces and zero bytes: "Hall A    " becomes "Hall A", and a field of only
    // spaces gives an empty name.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    // A comma would end the name field of the discovery reply early and shift the fields after it.
    for (char& c : name)
        if (c == ',') c = '_';
    // The identity changes only after every check has passed, so later discovery replies carry the
    // new address and name.
    identity_.address = address;
    identity_.name = name;
    return {
        outcome::answered, {}, "address " + address + " and name \"" + printable(name) + "\" taken", false};
}

} // namespace orvel::sim
