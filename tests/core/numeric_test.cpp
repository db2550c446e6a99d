/*
 * Checks subr's text-to-number helpers and its decimal writer. val reads a leading decimal number
 * after whitespace and an optional sign, ignores whatever follows, and gives 0 where no number
 * starts. ival truncates that value toward zero and clamps it to the 32-bit range. low_byte keeps
 * the low 8 bits of the whole number, even beyond 32 bits. str writes an integer in plain decimal.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "base/subr.h"

using namespace orvel;

// No exponent or hex is read: "1e3" gives 1 and "0x1F" gives 0. A sign must be followed directly
// by digits or a point, so "- 5" gives 0. A leading letter, as in "A:977", also gives 0.
TEST(Numeric, ValReadsTheLeadingDecimalNumber) {
    struct val_case {
        const char* text;
        double value;
    };
    // clang-format off
    const val_case cases[] = {
        {"12", 12},        {"977", 977},     {"12abc", 12},     {"abc", 0},       {"", 0},
        {"  7", 7},        {"\t9", 9},       {"-3.5", -3.5},    {"+4", 4},        {"-6 dB", -6},
        {".5", 0.5},       {"3.", 3},        {"1.25.7", 1.25},  {"1e3", 1},       {"-", 0},
        {"- 5", 0},        {"A:977", 0},     {"0x1F", 0},       {"007", 7},       {" 12 ", 12},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(subr::val(c.text), c.value) << '"' << c.text << '"';
}

// Values past the 32-bit range clamp instead of wrapping: "99999999999" gives 2147483647 and
// "-99999999999" gives -2147483648.
TEST(Numeric, IvalTruncatesTowardZeroAndClamps) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    struct ival_case {
        const char* text;
        std::int32_t value;
    };
    const ival_case cases[] = {
        {"3.9", 3},           {"-3.9", -3},          {"64", 64},           {"x", 0}, {"2147483647", max},
        {"99999999999", max}, {"-99999999999", min}, {"-2147483648", min},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subr::ival(c.text), c.value) << c.text;
}

TEST(Numeric, LowByteOfTheWholeNumberHoweverLong) {
    struct byte_case {
        const char* text;
        int value;
    };
    // clang-format off
    const byte_case cases[] = {
        {"", 0},              {"x", 0},              {"0", 0},             {"254", 254},
        {"255", 255},         {"256", 0},            {"300", 44},          {"14.9", 14},
        {" 7", 7},            {"+12", 12},           {"-1", 255},          {"-256", 0},
        {"-0.5", 0},          {"2147483647", 255},   {"2147483692", 44},   {"4294967340", 44},
        {"-4294967340", 212}, {"123456789012345678901234567890", 210},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The result is the number modulo 256 in 0..255, taken after truncation toward zero. So
        // "-1" gives 255 and "-0.5" gives 0. "2147483692", which is 2^31 + 44, gives 44, where a
        // clamped ival would have given 255.
        EXPECT_EQ(subr::low_byte(c.text), c.value) << c.text;
        // Where the number fits in 32 bits it is the number's own low byte.
        const double v = subr::val(c.text);
        // This cross-check runs only where ival does not clamp. There the result equals the low 8
        // bits of the two's-complement integer, e.g. -1 gives 0xFFFFFFFF & 0xFF = 255.
        if (v > -2147483648.0 && v < 2147483647.0) {
            EXPECT_EQ(subr::low_byte(c.text), static_cast<std::uint32_t>(subr::ival(c.text)) & 0xFF)
                << c.text;
        }
    }
}

TEST(Numeric, StrWritesPlainDecimal) {
    EXPECT_EQ(subr::str(0), "0");
    EXPECT_EQ(subr::str(-12), "-12");
    EXPECT_EQ(subr::str(1320), "1320");
}
