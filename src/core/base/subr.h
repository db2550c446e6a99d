#pragma once
// Shared helpers and module-level values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::subr {

/// Tab index of the "Trims" page; the tab switch skips the name and format refresh there.
inline constexpr int t_trim = 14;

/// The numeric reading rule: the leading decimal number of a text (optional leading blanks, sign,
/// digits and a fraction), 0 when the text does not begin with one.
double val(std::string_view text);

/// `val` truncated toward zero and clamped to the 32-bit range.
std::int32_t ival(std::string_view text);

/// The whole number the numeric reading rule reads from a text (truncated toward zero), cut to its
/// low 8 bits however many digits it has: "300" and "4294967340" give 44, "-1" gives 255.
std::uint8_t low_byte(std::string_view text);

/// Plain decimal text of a whole number.
std::string str(long long n);

/// The level text of entry n of the "Assign Level" list: n × 0.5 − 7 with the number mask "-#.0",
/// so "-7.0" for 0, "-.5" for 13 and ".0" for 14 (no digit before the point for a zero whole part).
std::string i2str(int n);

/// Letter-case-insensitive comparison of ASCII texts.
bool iequals(std::string_view a, std::string_view b);

/// Text with leading and trailing white space (space, tab, CR, LF) removed.
std::string trim(std::string_view text);
/// As trim, the part of `text` that is left, without a copy.
std::string_view trim_view(std::string_view text);

} // namespace orvel::subr
