/*
 * These tests cover the splitters, which cut the first field off a string at a separator: tab,
 * comma, full stop, colon, zero byte or space. Each splitter returns the field and leaves the text
 * after the separator in its argument. One table of cases is run twice, once through the
 * `std::string` signature for every splitter and once through a `string_view` overload of the tab
 * splitter. The last two tests walk a dotted address and keep zero bytes that sit inside a field.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/qzsr.h"

namespace {

using namespace orvel;
using splitter = std::string (*)(std::string&);

// One row per case: `split` is applied to a copy of `in` and must return `field`, leaving `rest`
// behind. The rows show that `splitspace` differs from the others. With no separator it returns ""
// and leaves the whole text in `rest`, where the other splitters return the whole text and leave
// "".
struct split_case {
    const char* name;
    splitter split;
    std::string in;
    std::string field;
    std::string rest;
};

// clang-format off
const split_case split_cases[] = {
    {"tab: first field",            qzsr::splittab,   "a\tb\tc",               "a",              "b\tc"},
    {"tab: field trimmed",          qzsr::splittab,   "  a  \tb",              "a",              "b"},
    {"tab: rest untrimmed",         qzsr::splittab,   "a\t b \t",              "a",              " b \t"},
    {"tab: none, whole untrimmed",  qzsr::splittab,   "  abc  ",               "  abc  ",        ""},
    {"tab: leading tab",            qzsr::splittab,   "\tx\ty",                "",               "x\ty"},
    {"tab: empty",                  qzsr::splittab,   "",                      "",               ""},
    {"comma",                       qzsr::splitcomma, "Orvel ,5,rest",         "Orvel",          "5,rest"},
    {"stop: file name",             qzsr::splitstop,  "format.qzt",            "format",         "qzt"},
    {"stop: first dot only",        qzsr::splitstop,  "a.b.c",                 "a",              "b.c"},
    {"colon: no colon",             qzsr::splitcolon, "12",                    "12",             ""},
    {"colon",                       qzsr::splitcolon, "3:17",                  "3",              "17"},
    {"zero",                        qzsr::splitzero,  std::string("L\0R", 3),  "L",              "R"},
    {"space: two words",            qzsr::splitspace, "Main Out",              "Main",           "Out"},
    {"space: no space",             qzsr::splitspace, "word",                  "",               "word"},
    {"space: leading space",        qzsr::splitspace, " rest of it",           "",               "rest of it"},
    {"space: not trimmed",          qzsr::splitspace, "\ta\t x",               "\ta\t",          "x"},
    {"space: empty",                qzsr::splitspace, "",                      "",               ""},
};
// clang-format on

TEST(Splitters, TakeTheFirstField) {
    for (const auto& c : split_cases) {
        // This is a copy because the splitter rewrites its argument, and the table row must stay
        // intact for the `string_view` test.
        std::string s = c.in;
        EXPECT_EQ(c.split(s), c.field) << c.name;
        EXPECT_EQ(s, c.rest) << c.name;
    }
}

TEST(Splitters, TabSplitOverAViewTakesTheSameFieldWithoutCopies) {
    for (const auto& c : split_cases) {
        // The cast picks the `std::string&` overload of `splittab`, so it can be compared with the
        // stored pointer. Only the tab rows run here.
        if (c.split != static_cast<splitter>(qzsr::splittab)) continue;
        std::string_view rest = c.in;
        // The view overload shrinks `rest` in place and returns a view. The range check below
        // requires that view to point into `c.in`, not into a copy.
        const std::string_view field = qzsr::splittab(rest);
        EXPECT_EQ(field, c.field) << c.name;
        EXPECT_EQ(rest, c.rest) << c.name;
        // Both are parts of the text split.
        EXPECT_TRUE(field.empty() ||
                    (field.data() >= c.in.data() && field.data() < c.in.data() + c.in.size()))
            << c.name;
    }
}

// Each call takes one field, and the last call finds no dot, so it returns "20" whole and leaves
// `s` empty.
TEST(Splitters, WalkAnAddressFieldByField) {
    std::string s = "127.0.1.20";
    EXPECT_EQ(qzsr::splitstop(s), "127");
    EXPECT_EQ(qzsr::splitstop(s), "0");
    EXPECT_EQ(qzsr::splitstop(s), "1");
    EXPECT_EQ(qzsr::splitstop(s), "20");
    EXPECT_EQ(s, "");
}

TEST(Splitters, KeepZeroBytesOfByteStrings) {
    // The length is given explicitly because the literal starts with zero bytes, which would
    // otherwise end the string. The comma is found at byte 5, past the zeros.
    std::string s("\0\0abc,\0x", 8);
    EXPECT_EQ(qzsr::splitcomma(s), std::string("\0\0abc", 5));
    EXPECT_EQ(s, std::string("\0x", 2));
}

} // namespace
