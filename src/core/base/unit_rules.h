#pragma once
// What a unit accepts as its address and its name: the rules the device-link window applies before it
// sends them, and that a facility manifest is checked by before anything is sent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvel {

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

} // namespace orvel
