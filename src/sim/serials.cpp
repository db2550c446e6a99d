#include "serials.h"

#include <set>
#include <utility>

namespace orvel::sim {

namespace {

/// Adds one to the last four bytes as a big-endian counter (wrapping within them).
void count_up(std::string& serial) {
    for (std::size_t i = serial.size(); i-- > serial.size() - 4;) {
        auto b = static_cast<unsigned char>(serial[i]);
        serial[i] = static_cast<char>(b + 1);
        if (b != 0xFF) return;
    }
}

} // namespace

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
