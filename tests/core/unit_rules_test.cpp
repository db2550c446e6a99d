// What a unit accepts as its address and its name.
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/unit_rules.h"

namespace {

using namespace orvel;

TEST(UnitRules, AddressMustBeFourWholeNumbers) {
    using bytes = std::array<std::uint8_t, 4>;
    EXPECT_EQ(parse_unit_address("192.168.1.20"), (bytes{192, 168, 1, 20}));
    EXPECT_EQ(parse_unit_address("010.0.0.255"), (bytes{10, 0, 0, 255}));
    for (const char* bad : {"", "1.2.3", "1.2.3.", "1.2.3.4.", "1.2.3.4.5", "256.0.0.1", "a.b.c.d", "1..2.3",
                            " 1.2.3.4", "1.2.3.4 ", "-1.2.3.4", "1.2.3.4.5"})
        EXPECT_FALSE(parse_unit_address(bad)) << bad;
}

TEST(UnitRules, NamesAreCutWholeCharactersAndCarryNoControlOrComma) {
    EXPECT_EQ(unit_name_cut("Studio B"), "Studio B");
    EXPECT_EQ(unit_name_cut("Control Room"), "Control Ro");
    // "Régie Saü": the 10th byte is the first of a two-byte letter, which goes whole.
    EXPECT_EQ(unit_name_cut("R\xC3\xA9gie Sa\xC3\xBC"), "R\xC3\xA9gie Sa");
    // A three-byte letter across the cut goes whole too.
    EXPECT_EQ(unit_name_cut("Studios \xE2\x82\xAC"), "Studios ");

    for (const char* good : {"", "Studio B", "R\xC3\xA9gie", "a much longer name than ten bytes"})
        EXPECT_FALSE(unit_name_problem(good)) << good;
    for (const char* bad : {"A\tB", "A\x1B]0;x", "DEL\x7F", "A,6"})
        EXPECT_TRUE(unit_name_problem(bad)) << bad;
}

} // namespace
