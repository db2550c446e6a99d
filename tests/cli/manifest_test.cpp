// The facility manifest read from text, without files or network: what a room gets when keys are left
// out, and the line and key of every mistake.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facility_manifest.h"

using namespace orvel::manifest;
using namespace std::string_literals;

// Feeds manifest text straight to parse_manifest and checks either the rooms it returns or the
// manifest_error it throws. The first test covers defaults, path resolution and the recorded line
// numbers. The second walks a table of bad texts and checks each error's line, key, message prefix
// and reason. The third shows that quoted or commented dots and brackets pass the nesting limit.
// The last builds one room more than max_rooms. The second argument names the manifest's path:
// relative room files resolve against its folder, and it heads every error message.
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
    // The path given here is absolute, so room paths can be compared exactly below.
    auto f = parse_manifest(text, "/site/facility.toml");
    ASSERT_EQ(f.rooms.size(), 2u);
    const auto& a = f.rooms[0];
    EXPECT_EQ(a.name, "Room 1");
    // A unit of twenty hex digits, spaces allowed, becomes the ten-byte serial; the `s` suffix
    // keeps the embedded zero bytes in the expected string.
    EXPECT_EQ(a.serial, "\x00\x2C\x3A\x41\xFF\x0A\x0D\x20\x09\x10"s);
    // A relative file is joined to the manifest's folder: "/site/facility.toml" plus
    // "rooms/room1.qzt" gives "/site/rooms/room1.qzt".
    EXPECT_EQ(a.path, "/site/rooms/room1.qzt");
    // No send key means the room gets default_send.
    EXPECT_EQ(a.send, default_send);
    EXPECT_FALSE(a.new_address);
    // line is where the room's [[room]] header stands (comment 1, owner 2, blank 3, header 4), and
    // file_line is where its file key stands: name 5, unit 6, file 7.
    EXPECT_EQ(a.line, 4);
    EXPECT_EQ(a.file_line, 7);
    const auto& b = f.rooms[1];
    // A unit that is not hex digits leaves serial empty and is kept as text in unit.
    EXPECT_FALSE(b.serial);
    EXPECT_EQ(b.unit, "MIX 2");
    // An absolute file is kept as it is, not joined to /site.
    EXPECT_EQ(b.path, "/srv/setups/room2.qzt");
    // Sent in the editor's order, whatever the list's.
    EXPECT_EQ(b.send, (std::vector<std::string>{"iomap", "trims"}));
    EXPECT_EQ(b.new_address, "10.0.0.2");
    EXPECT_EQ(b.new_name, "MIX 2B");
}

TEST(FacilityManifest, MistakesNameTheirLineAndKey) {
    const std::string room = "[[room]]\nname = \"A\"\nunit = \"MIX A\"\nfile = \"a.qzt\"\n";
    const std::string set_ip = room + "new_address = \"10.0.0.9\"\nnew_name = ";
    // Hostile shapes, refused before the TOML reader sees them: it would recurse once per level.
    std::string deep_key = "x";
    // Builds a dotted key of 100001 parts, far past the 32-level limit.
    for (int i = 0; i < 100000; ++i)
        deep_key += ".x";
    // Forty nested empty arrays, eight past the 32-level limit.
    const std::string deep_value = "notes = " + std::string(40, '[') + std::string(40, ']') + "\n";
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
        {set_ip + "\"A,6,sn:\\u001b\\u0000Z\"\n",           6, "room 1, key \"new_name\"",      "comma"},
        {set_ip + "\"A\\u001b]0;x\\u0007\"\n",               6, "room 1, key \"new_name\"",      "control character"},
        {set_ip + "\"A,6\"\n",                              6, "room 1, key \"new_name\"",      "comma"},
        {set_ip + "\"ABCDEFGHIJK\"\n",                      6, "room 1, key \"new_name\"",      "would be cut to \"ABCDEFGHIJ\""},
        {deep_key + " = 1\n" + room,                        1, "",                              "a key nests deeper than 32"},
        {room + "[a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.aa.ab.ac.ad.ae.af.ag]\n",
                                                            5, "",                              "a key nests deeper than 32"},
        {room + "\n" + deep_value,                          6, "",                              "nests deeper than 32 levels"},
        {room + "notes = { a = { b.c.d = 1 } }\nx = '''\n" + deep_key + "'''\n",
                                                            7, "",                              "longer than 16384 bytes"},
        {"# " + std::string(17u << 20, 'x') + "\n",         0, "",                              "at most 16777216 are read"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Labels any failure with the case's text.
        SCOPED_TRACE(c.text);
        try {
            parse_manifest(c.text, "site/facility.toml");
            // Reached only if parse_manifest returned instead of throwing.
            ADD_FAILURE() << "accepted";
        } catch (const manifest_error& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.key(), c.key) << e.what();
            const std::string where =
                "site/facility.toml" + (c.line ? ":" + std::to_string(c.line) : std::string()) + ": ";
            // With a key the message goes on, e.g. "site/facility.toml:5: room 1, key \"send\": ";
            // with an empty key the location is followed directly by the reason.
            EXPECT_TRUE(std::string(e.what()).starts_with(where + (c.key.empty() ? "" : c.key + ": ")))
                << e.what();
            // The reason only has to appear somewhere in the message; the first case's empty
            // reason is always found, so that case checks only its line and key.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

// Texts that look deep to a careless eye but are not: quoted dots and brackets, comments, multi-line
// strings, and arrays spread over lines.
TEST(FacilityManifest, StringsAndCommentsDoNotCountAsNesting) {
    // Thirty-three parts, one past the 32 limit, but it only ever appears inside quotes.
    const std::string dots = "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.1.2.3.4.5.6.7";
    // The same dots form a quoted string value and later a quoted key, and forty '[' appear once
    // after a comment and once inside a multi-line string; none of these counts as nesting.
    const std::string text = "[[room]]\nname = \"" + dots + "\"\nunit = \"MIX A\"  # " +
                             std::string(40, '[') + "\nfile = 'a.qzt'\n\"" + dots +
                             "\" = 1\nnotes = \"\"\"\n" + std::string(40, '[') +
                             "\n\"\"\"\nlist = [\n  \"a\",\n  [1, 2],\n]\n";
    const auto f = parse_manifest(text, "facility.toml");
    ASSERT_EQ(f.rooms.size(), 1u);
    // file keeps the single-quoted literal as written, unlike path, which is resolved.
    EXPECT_EQ(f.rooms[0].file, "a.qzt");
}

// Each room is compared with the others through sets, so a large facility reads in linear time; one
// larger than any real facility is refused by its room count.
TEST(FacilityManifest, RoomCountIsCapped) {
    std::string text;
    // One room past max_rooms, each four lines long with a distinct name and unit, so only the
    // count can be refused.
    for (std::size_t i = 0; i <= max_rooms; ++i)
        text +=
            "[[room]]\nname=\"" + std::to_string(i) + "\"\nunit=\"U" + std::to_string(i) + "\"\nfile=\"a\"\n";
    try {
        parse_manifest(text, "facility.toml");
        ADD_FAILURE() << "accepted";
    } catch (const manifest_error& e) {
        EXPECT_EQ(e.line(), static_cast<int>(4 * max_rooms + 1));
        EXPECT_NE(std::string(e.what()).find("more than 100000 rooms"), std::string::npos) << e.what();
    }
}
