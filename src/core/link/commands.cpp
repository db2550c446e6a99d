#include "link/commands.h"

namespace orvel::link {

std::string build_command(std::string_view token, std::string_view serial, std::string_view payload) {
    std::string out;
    out.reserve(token.size() + serial.size() + payload.size());
    out.append(token);
    out.append(serial);
    out.append(payload);
    return out;
}

namespace {

// The number an address part starts with: its leading digits, 0 when it does not start with a digit
// (so a sign or a blank reads 0, and "4.5" reads 4). Anything from 256 up reads 256.
int leading_part_number(std::string_view part) {
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 255) return 256;
    }
    return value;
}

} // namespace

std::optional<std::string> validate_address(std::string_view typed) {
    if (typed.empty()) return std::nullopt;
    std::string dotted;
    for (int part = 0; part < 4; ++part) {
        if (typed.empty()) return std::nullopt;
        int number;
        if (part < 3) {
            auto dot = typed.find('.');
            number = leading_part_number(typed.substr(0, dot));
            typed = dot == std::string_view::npos ? std::string_view{} : typed.substr(dot + 1);
        } else {
            number = leading_part_number(typed);
        }
        if (number >= 256) return std::nullopt;
        if (part > 0) dotted += '.';
        dotted += std::to_string(number);
    }
    return dotted;
}

std::string unit_name_bytes(std::string_view name) {
    auto out = unit_name_cut(name);
    out.resize(unit_name_length, ' ');
    return out;
}

std::string setip_payload(const std::array<std::uint8_t, 4>& address, std::string_view name) {
    std::string out;
    for (auto b : address)
        out += static_cast<char>(b);
    out += unit_name_bytes(name);
    return out;
}

} // namespace orvel::link
