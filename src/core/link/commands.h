#pragma once
// The commands sent to a unit and the typed-address rule of the device-link window (what a unit accepts
// as address and name is in base/unit_rules.h). A command datagram is the token, the unit's 10 raw
// serial bytes and the payload, with nothing between them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/unit_rules.h"

namespace orvel::link {

namespace token {
inline constexpr const char* dev = "@QZdev";
inline constexpr const char* zorio = "@QZzorio";
inline constexpr const char* zorname = "@QZzorname";
inline constexpr const char* pallet = "@QZpallet";
inline constexpr const char* setip = "@QZsetip";
inline constexpr const char* getqzc = "@QZgetqzc";
inline constexpr const char* putqzc = "@QZputqzc";
inline constexpr const char* restart = "@QZrestart";
inline constexpr const char* gettrims = "@QZGettrims";
inline constexpr const char* settrims = "@QZSettrims";
inline constexpr const char* resettrims = "@QZResettrims";
} // namespace token

namespace reply_token {
inline constexpr const char* dev = "*QZdev";
inline constexpr const char* getqzc = "*QZgetqzc";
inline constexpr const char* zorio = "*QZzorio";
inline constexpr const char* zorname = "*QZzorname";
inline constexpr const char* pallet = "*QZpallet";
} // namespace reply_token

/// token + serial + payload, byte for byte.
std::string build_command(std::string_view token, std::string_view serial, std::string_view payload);

/// The rule of the typed address field: four numbers below 256 separated by dots, each the part's
/// leading digits (a part that does not start with a digit, a sign or blank included, reads 0; a
/// fraction in the last is dropped). Returns the address in plain dotted decimal, or nothing when the
/// text is not an address: empty, a missing or empty last part, or a number of 256 or more.
std::optional<std::string> validate_address(std::string_view typed);

/// The 10 name bytes sent: the cut name padded with spaces.
std::string unit_name_bytes(std::string_view name);

/// Payload of "@QZsetip": the 4 address bytes, most significant first, and the 10 name bytes.
std::string setip_payload(const std::array<std::uint8_t, 4>& address, std::string_view name);

} // namespace orvel::link
