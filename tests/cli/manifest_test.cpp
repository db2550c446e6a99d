// The facility manifest read from text, without files or network: what a room gets when keys are left
// out, and the line and key of every mistake.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facility_manifest.h"

using namespace orvel::manifest;
using namespace std::string_literals;

TEST(FacilityManifest, RoomsWithTheirDefaultsOrderAndPaths) {
    const char* text = R"(# a facility
owner = "ops"                      # keys of its own are welcome

[[room]]
name = "Room 1"
unit = "00 2c 3a 41 ff 0a 0d 20 09 10"
file = "rooms/room1.qzt"
notes = "by the window"

[[room]]
name = "Room 2"
unit = "MIX 2"
file = "/srv/setups/room2.qzt"
send = ["trims", "iomap"]
new_address = "10.0.0.2"
new_name = "MIX 2B"
)";
    auto f = parse_manifest(text, "/site/facility.toml");
    ASSERT_EQ(f.rooms.size(), 2u);
    const auto& a = f.rooms[0];
    EXPECT_EQ(a.name, "Room 1");
    EXPECT_EQ(a.serial, "\x00\x2C\x3A\x41\xFF\x0A\x0D\x20\x09\x10"s);
    EXPECT_EQ(a.path, "/site/rooms/room1.qzt");
    EXPECT_EQ(a.send, default_send);
    EXPECT_FALSE(a.new_address);
    EXPECT_EQ(a.line, 4);
    EXPECT_EQ(a.file_line, 7);
    const auto& b = f.rooms[1];
    EXPECT_FALSE(b.serial);
    EXPECT_EQ(b.unit, "MIX 2");
    EXPECT_EQ(b.path, "/srv/setups/room2.qzt");
    // Sent in the editor's order, whatever the list's.
    EXPECT_EQ(b.send, (std::vector<std::string>{"iomap", "trims"}));
    EXPECT_EQ(b.new_address, "10.0.0.2");
    EXPECT_EQ(b.new_name, "MIX 2B");
}

TEST(FacilityManifest, MistakesNameTheirLineAndKey) {
    const std::string room = "[[room]]\nname = \"A\"\nunit = \"MIX A\"\nfile = \"a.qzt\"\n";
    // clang-format off
    const struct { std::string text; int line; std::string key; std::string why; } cases[] = {
        {"[[room]]\nname = \"A\n",                          2, "",                                "",},
        {"title = \"x\"\n",                                 0, "key \"room\"",                  "no [[room]]"},
        {"room = \"x\"\n",                                  1, "key \"room\"",                  "one table each"},
        {"\n\n[[room]]\nname = \"A\"\nunit = \"MIX A\"\n",  3, "room 1, key \"file\"",          "missing"},
        {room + "[[room]]\nname = \"B\"\nunit = 12\n",      7, "room 2, key \"unit\"",          "not a string"},
        {"[[room]]\nname = \"\"\n",                         2, "room 1, key \"name\"",          "empty"},
        {"[[room]]\nname = \"A\"\nunit = \"002C3A41FF0A0D20091\"\nfile = \"a\"\n",
                                                            3, "room 1, key \"unit\"",          "neither 20 hex digits"},
        {room + "send = [\"iomap\",\n  \"bogus\"]\n",       6, "room 1, key \"send\"",          "iomap, names, pallet and trims"},
        {room + "send = [\"names\", \"names\"]\n",          5, "room 1, key \"send\"",          "\"names\" twice"},
        {room + "send = \"iomap\"\n",                       5, "room 1, key \"send\"",          "not a list"},
        {room + "send = []\n",                              5, "room 1, key \"send\"",          "sends nothing"},
        {room + "new_address = \"10.0.0.9\"\n",             1, "room 1, key \"new_name\"",      "together"},
        {room + "new_address = \"10.0.0.300\"\nnew_name = \"A\"\n",
                                                            5, "room 1, key \"new_address\"",   "not an address"},
        {room + "[[room]]\nname = \"A\"\nunit = \"MIX B\"\nfile = \"b\"\n",
                                                            6, "room 2, key \"name\"",          "names room 1 too"},
        {room + "[[room]]\nname = \"B\"\nunit = \"mix a\"\nfile = \"b\"\n",
                                                            7, "room 2, key \"unit\"",          "room 1 has this unit"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_manifest(c.text, "site/facility.toml");
            ADD_FAILURE() << "accepted";
        } catch (const manifest_error& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.key(), c.key) << e.what();
            const std::string where =
                "site/facility.toml" + (c.line ? ":" + std::to_string(c.line) : std::string()) + ": ";
            EXPECT_TRUE(std::string(e.what()).starts_with(where + (c.key.empty() ? "" : c.key + ": ")))
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}
