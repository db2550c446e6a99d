/*
 * Splits unit replies at their first comma and reads the fields of a discovery reply.
 * parse_discovery_reply drops the token and hands the rest to parse_discovery_fields, which takes
 * four comma-ended fields, then the serial after the next colon. Short input yields a reply with
 * complete false and whatever fields were read.
 */
#include "link/reply_parser.h"

#include "base/subr.h"

namespace orvel::link {

reply parse_reply(std::string_view data) {
    auto comma = data.find(',');
    if (comma == std::string_view::npos) return {subr::trim(data), {}};
    return {subr::trim(data.substr(0, comma)), std::string(data.substr(comma + 1))};
}

std::int32_t data_format_of(std::string_view format) {
    return subr::ival(format);
}

discovery_reply parse_discovery_reply(std::string_view data) {
    // The token ends at the first comma, as parse_reply splits it.
    const auto comma = data.find(',');
    if (comma == std::string_view::npos) return {};
    return parse_discovery_fields(data.substr(comma + 1));
}

discovery_reply parse_discovery_fields(std::string_view rest) {
    discovery_reply r;
    // Takes the next comma-ended field off `rest`; false when no comma is left.
    auto field = [&rest](std::string& out) {
        auto comma = rest.find(',');
        if (comma == std::string_view::npos) return false;
        out = subr::trim(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
        return true;
    };
    std::string dated;
    // A missing comma stops here: fields read so far stay filled, complete stays false.
    if (!field(r.device) || !field(dated) || !field(r.unit_name) || !field(r.format)) return r;
    auto colon = dated.find(':');
    if (colon != std::string::npos) r.build_date = dated.substr(colon + 1);
    r.data_format = data_format_of(r.format);
    colon = rest.find(':');
    if (colon == std::string_view::npos) return r;
    // substr takes at most serial_length bytes; fewer left makes a short serial and leaves
    // complete false.
    r.serial = std::string(rest.substr(colon + 1, serial_length));
    r.complete = r.serial.size() == serial_length;
    return r;
}

} // namespace orvel::link
