/*
 * Number reading and small text helpers: val, ival and low_byte share skip_to_digits for the
 * blanks and sign, then read the digits in their own ways; the rest format levels, compare and
 * trim.
 */
#include "base/subr.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orvel::subr {

namespace {

/// Skips the blanks before a number and takes its sign: `i` is left at what follows. True for "-".
bool skip_to_digits(std::string_view text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return negative;
}

} // namespace

double val(std::string_view text) {
    std::size_t i = 0;
    const bool negative = skip_to_digits(text, i);
    double value = 0;
    bool digits = false;
    // Digits build up from the left, then each fraction digit is added at a shrinking scale: "
    // -3.25x" goes 3, 3.2, 3.25 and returns -3.25.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        digits = true;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value += (text[i] - '0') * scale;
            scale /= 10;
            digits = true;
            ++i;
        }
    }
    // With no digit at all, as in "-", "." or "x1", the result is 0.
    if (!digits) return 0;
    return negative ? -value : value;
}

std::int32_t ival(std::string_view text) {
    double v = std::trunc(val(text));
    // Clamping before the cast keeps the conversion defined: "3000000000" gives 2147483647.
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::uint8_t low_byte(std::string_view text) {
    std::size_t i = 0;
    const bool negative = skip_to_digits(text, i);
    // Only the low 8 bits of the whole part matter, and they follow from the digits one by one.
    unsigned low = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        low = (low * 10 + static_cast<unsigned>(text[i] - '0')) & 0xFF;
    // Negation modulo 256: "-1" gives 255, and "-0" stays 0.
    if (negative) low = (256 - low) & 0xFF;
    return static_cast<std::uint8_t>(low);
}

std::string str(long long n) {
    return std::to_string(n);
}

std::string i2str(int n) {
    // Levels step by half a unit, so the value is held in tenths: n=13 gives -5, whole part 0 and
    // no leading digit, hence "-.5".
    const int tenths = n * 5 - 70;
    const int whole = std::abs(tenths) / 10;
    std::string text = tenths < 0 ? "-" : "";
    if (whole != 0) text += str(whole);
    return text + "." + str(std::abs(tenths) % 10);
}

bool iequals(std::string_view a, std::string_view b) {
    // Equal lengths let one index walk both texts.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trim(std::string_view text) {
    return std::string(trim_view(text));
}

std::string_view trim_view(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    // e never passes b, so an all-blank text gives an empty view.
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

} // namespace orvel::subr
