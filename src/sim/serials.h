#pragma once
// Unit serials: 10 raw bytes, any value. The editor tells units apart by serial and compares serials
// ignoring the case of ASCII letters, so the serials of simulated units must differ even then.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace orvel::sim {

inline constexpr std::size_t serial_length = text::serial_length;

/// `count` serials, the first `first` (or a default holding a zero byte, a comma, a colon, CR, LF and
/// 0xFF), the next ones counted up from it in the last four bytes, skipping any that equals an earlier
/// one when letter case is ignored.
std::vector<std::string> make_serials(std::size_t count, std::optional<std::string> first = {});

/// The serial with ASCII letters in upper case: equal for serials the editor takes for one unit.
std::string fold_case(std::string_view serial);

} // namespace orvel::sim
