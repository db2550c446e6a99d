#pragma once
// The commands sent to a unit and the address and name rules of the device-link window. A command
// datagram is the token, the unit's 10 raw serial bytes and the payload, with nothing between them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

/// The strict rule for the address a unit is given: exactly four dot-separated parts, each one or more
/// decimal digits with a value of 0 to 255. Nothing for anything else, the empty text included.
std::optional<std::array<std::uint8_t, 4>> parse_unit_address(std::string_view text);

inline constexpr std::size_t unit_name_length = 10;

/// A unit name cut to at most 10 bytes. A cut never splits a UTF-8 sequence: a character that does
/// not fit whole is dropped.
std::string unit_name_cut(std::string_view name);

/// Why a name cannot be given to a unit, or nothing when it can: a control character would reach
/// every screen that lists the unit, and a comma would shift the fields of its discovery answers.
/// Length is not checked here (see unit_name_cut).
std::optional<std::string> unit_name_problem(std::string_view name);

/// The 10 name bytes sent: the cut name padded with spaces.
std::string unit_name_bytes(std::string_view name);

/// Payload of "@QZsetip": the 4 address bytes, most significant first, and the 10 name bytes.
std::string setip_payload(const std::array<std::uint8_t, 4>& address, std::string_view name);

} // namespace orvel::link
