#pragma once
// Byte-level pieces shared by the data-block builders. A block is a std::string used as a byte string:
// every char is one byte and zero bytes are allowed.
#include <cstddef>
#include <string>
#include <string_view>

namespace orvel {
class platform;
}

namespace orvel::blocks {

/// Longest block the unit accepts in one datagram.
inline constexpr std::size_t max_block_length = 1400;

inline constexpr std::size_t io_map_length = 906;
inline constexpr std::size_t names5_length = 1256;
inline constexpr std::size_t names6_length = 1320;
inline constexpr std::size_t pallet_length = 401;
inline constexpr std::size_t trims_length = 166;

/// The byte of an integer: its low 8 bits.
inline char byte(long long value) {
    return static_cast<char>(static_cast<unsigned char>(value & 0xFF));
}

/// A 16-bit value, most significant byte first.
std::string word(unsigned value);

/// A router reference text as its 16-bit wire form: the number, or 32768 + the number after an "A:"
/// prefix (any letter case). Empty or non-numeric text, and a number outside 0..32767, give 00 00:
/// such a text names no port, and the unit must not be routed to some other port instead.
std::string aval(std::string_view ref);

/// A name as the unit shows it, then a zero byte: the first `chars` characters of the UTF-8 text,
/// each as its Latin-1 byte, or "?" when it has none (as has a byte that is not valid UTF-8). A zero
/// character becomes "?" too, so it cannot end the entry early and shift the entries after it.
std::string name_entry(std::string_view text, std::size_t chars);

/// The `chars` of a name entry that takes the whole name.
inline constexpr std::size_t whole_name = static_cast<std::size_t>(-1);

/// Cuts or fills a field with zero bytes to exactly `length` bytes.
void fill_to(std::string& field, std::size_t length);

/// A block longer than the unit accepts is reported with "Length = " and its length, and cut.
void guard_length(platform& plat, std::string& block);

} // namespace orvel::blocks
