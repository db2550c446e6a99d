#pragma once
// Reading the replies of a unit. Replies are byte strings: "*" + token, then "," and the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace orvel::link {

/// Bytes of a unit serial.
inline constexpr std::size_t serial_length = text::serial_length;

/// A reply split at its first ",": the token with white space trimmed, and every byte after the comma
/// untouched. Without a comma the token is the whole (trimmed) text and the rest is empty.
struct reply {
    std::string token;
    std::string rest;
};
reply parse_reply(std::string_view data);

/// A discovery reply: "*QZdev," device "," prefix ":" build date "," unit name "," format "," any text
/// without a colon ":" and the 10 raw serial bytes. Later bytes are ignored.
struct discovery_reply {
    std::string device;
    std::string build_date; ///< after the first ":" of the second field, untrimmed; empty without one
    std::string unit_name;
    std::string format;           ///< the format text, e.g. "6 (2023)"
    std::int32_t data_format = 0; ///< leading number of `format`, 0 when it does not start with one
    std::string serial;           ///< the raw serial bytes found (all 10 when `complete`)
    /// All four fields were there and a full serial followed the colon. Only then is it a unit.
    bool complete = false;
};
/// Parses a whole discovery reply datagram (its token is not checked).
discovery_reply parse_discovery_reply(std::string_view data);
/// The same from the `rest` of a reply already split by parse_reply.
discovery_reply parse_discovery_fields(std::string_view rest);

/// The data-format version of a format text: its leading decimal number, 0 when none.
std::int32_t data_format_of(std::string_view format);

} // namespace orvel::link
