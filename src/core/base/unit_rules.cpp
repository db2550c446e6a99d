/*
 * Parses a four-part dotted unit address into bytes, cuts names to length on a character boundary,
 * and reports the first character a name may not hold.
 */
#include "base/unit_rules.h"

namespace orvel {

std::optional<std::array<std::uint8_t, 4>> parse_unit_address(std::string_view text) {
    std::array<std::uint8_t, 4> bytes{};
    for (int part = 0; part < 4; ++part) {
        auto dot = text.find('.');
        // Parts 0 to 2 must end at a dot and part 3 must not, so both "1.2.3" and "1.2.3.4.5"
        // fail.
        if ((part < 3) == (dot == std::string_view::npos)) return std::nullopt;
        auto digits = text.substr(0, dot);
        if (digits.empty()) return std::nullopt;
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            // The check after each digit keeps value small, and leading zeros as in "010" are
            // accepted.
            if (value > 255) return std::nullopt;
        }
        bytes[static_cast<std::size_t>(part)] = static_cast<std::uint8_t>(value);
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return bytes;
}

std::string unit_name_cut(std::string_view name) {
    if (name.size() <= unit_name_length) return std::string(name);
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t cut = unit_name_length;
    // A cut inside a character drops the whole character: back to its lead byte, which goes too.
    if (continuation(name[cut])) {
        while (cut > 0 && continuation(name[cut]))
            --cut;
    }
    return std::string(name.substr(0, cut));
}

std::optional<std::string> unit_name_problem(std::string_view name) {
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        // The first offending character decides the message, and an empty name has no problem.
        if (b < 0x20 || b == 0x7F) return std::string("holds a control character");
        if (c == ',') return std::string("holds a comma, which no discovery answer can carry");
    }
    return std::nullopt;
}

} // namespace orvel
