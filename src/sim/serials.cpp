#include "serials.h"

#include <cctype>
#include <set>
#include <utility>

namespace orvel::sim {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

/// Adds one to the last four bytes as a big-endian counter (wrapping within them).
void count_up(std::string& serial) {
    for (std::size_t i = serial.size(); i-- > serial.size() - 4;) {
        auto b = static_cast<unsigned char>(serial[i]);
        serial[i] = static_cast<char>(b + 1);
        if (b != 0xFF) return;
    }
}

} // namespace

std::optional<std::string> parse_serial(std::string_view text) {
    // Split into words first: ten words of one or two digits are bytes as the editor shows them.
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && is_space(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !is_space(text[end]))
            ++end;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    std::string serial;
    bool bytewise = words.size() == serial_length;
    for (auto w : words)
        bytewise = bytewise && w.size() <= 2;
    if (bytewise) {
        for (auto w : words) {
            int value = 0;
            for (char c : w) {
                int d = hex_digit(c);
                if (d < 0) return std::nullopt;
                value = value * 16 + d;
            }
            serial += static_cast<char>(value);
        }
        return serial;
    }
    std::string digits;
    for (auto w : words)
        digits += w;
    if (digits.size() != 2 * serial_length) return std::nullopt;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int hi = hex_digit(digits[i]);
        int lo = hex_digit(digits[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        serial += static_cast<char>(hi * 16 + lo);
    }
    return serial;
}

std::string fold_case(std::string_view serial) {
    std::string folded(serial);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

std::vector<std::string> make_serials(std::size_t count, std::optional<std::string> first) {
    static const std::string awkward("\x00,:\r\n\xFF"
                                     "S\x00\x00\x00",
                                     serial_length);
    std::string next = std::move(first).value_or(awkward);
    next.resize(serial_length, '\0');
    std::vector<std::string> serials;
    std::set<std::string> taken;
    // The counter has 2^32 values and folding case merges fewer than half of them, so this ends.
    while (serials.size() < count) {
        if (taken.insert(fold_case(next)).second) serials.push_back(next);
        count_up(next);
    }
    return serials;
}

} // namespace orvel::sim
