/*
 * Unit tests of the simulator's parts with no sockets involved. A `sim_unit` takes one datagram
 * and a clock time through `handle` and returns an outcome, its replies, a note and a
 * `blocks_changed` flag; the tests call it directly with `t0` as the start of time. A `unit_bank`
 * hands one datagram to several units and collects their replies, summaries and one log line.
 * `make_serials` and `parse_options` are checked on their own. The `block_summary` functions turn
 * raw blocks into text, which `read_discovery` and `line_starting` pick apart the way a reader
 * would.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text.h"

#include "block_summary.h"
#include "serials.h"
#include "sim_options.h"
#include "sim_unit.h"
#include "unit_bank.h"

using namespace orvel::sim;
using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

// Ten bytes holding NUL, comma, colon, CR, LF, 0xFF and a letter pair; the length is given because
// the embedded NULs would end a C string. The literal is split after `\xFF` because a hex escape
// takes every hex digit that follows, so `"\xFFAb"` would not be three bytes.
const std::string serial_a("\x00,:\r\n\xFF"
                           "Ab\x00\x01",
                           10);
// A default time point, the clock's epoch; the restart test measures its quiet period from here.
const sim_clock::time_point t0{};

// The 1000 ms argument matches the quiet period the restart test sees end at exactly t0 + 1000ms.
sim_unit make_unit(std::string format = "6", std::string serial = serial_a) {
    unit_identity id;
    id.serial = std::move(serial);
    id.name = "Sim 1";
    id.format = std::move(format);
    return sim_unit(id, default_calibration(), 1000ms);
}

// A command is the token, the 10-byte serial, then the payload, with no separators; e.g.
// `cmd("@QZgetqzc")` is 9 + 10 = 19 bytes.
std::string cmd(const std::string& token, const std::string& payload = "",
                const std::string& serial = serial_a) {
    return token + serial + payload;
}

/// A discovery reply read the way the editor reads it: four comma fields, then text to a colon, then
/// the serial.
struct discovery_fields {
    std::string token, device, build, name, format, tail_text, serial;
};

// Each `take` finds the next separator from `at`, returns the bytes before it and moves `at` one
// past it. The serial is all bytes after the colon that follows the format, so commas and colons
// inside it do not cut it short.
discovery_fields read_discovery(const std::string& reply) {
    discovery_fields f;
    std::size_t at = 0;
    auto take = [&](char sep) {
        std::size_t end = reply.find(sep, at);
        // A missing separator fails the test but still yields the rest of the reply, so the other
        // fields can still be compared.
        EXPECT_NE(end, std::string::npos) << "no '" << sep << "' after byte " << at;
        if (end == std::string::npos) end = reply.size();
        std::string field = reply.substr(at, end - at);
        at = end + 1;
        return field;
    };
    f.token = take(',');
    f.device = take(',');
    f.build = take(',');
    f.name = take(',');
    f.format = take(',');
    f.tail_text = take(':');
    // After a missing separator `at` is `size + 1`, and this guard gives an empty serial instead
    // of an out-of-range `substr`.
    f.serial = at <= reply.size() ? reply.substr(at) : "";
    return f;
}

/// The line of a summary that starts with `start`, or empty text.
std::string line_starting(const std::string& text, const std::string& start) {
    // A last line with no newline is still checked: `end` is npos, so `substr` runs to the end and
    // the loop then stops.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        if (line.starts_with(start)) return line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "";
}

} // namespace

// The format field is free text; `format_version` takes the number it starts with, 6 here. Both
// copies of the reply must be identical.
TEST(SimUnit, DiscoveryIsAnsweredTwiceWithTheFieldsTheEditorReads) {
    auto unit = make_unit("6 Orvel");
    auto r = unit.handle("@QZdev", t0);
    EXPECT_EQ(r.what, outcome::answered);
    ASSERT_EQ(r.replies.size(), 2u);
    EXPECT_EQ(r.replies[0], r.replies[1]);
    auto f = read_discovery(r.replies[0]);
    EXPECT_EQ(f.token, "*QZdev");
    EXPECT_EQ(f.device, "orvel-sim");
    EXPECT_TRUE(f.build.starts_with("sim:")) << f.build;
    EXPECT_EQ(f.name, "Sim 1");
    EXPECT_EQ(f.format, "6 Orvel");
    EXPECT_EQ(f.tail_text, "127.0.0.1");
    EXPECT_EQ(f.serial, serial_a);
    EXPECT_EQ(unit.format_version(), 6);
}

// `slot` is a pointer to a member of `held_blocks`, so each case checks its own block through
// `unit.blocks().*slot`. The names block is 1320 bytes for format 6 and 1256 for format 5;
// Settrims is stored but sends no reply.
TEST(SimUnit, BlocksAreStoredAndTheThreeBlockCommandsAcknowledged) {
    struct block_case {
        const char* format;
        const char* token;
        std::size_t length;
        const char* ack; ///< empty: no reply
        std::string held_blocks::*slot;
    };
    const block_case cases[] = {
        {"6", "@QZzorio", 906, "*QZzorio", &held_blocks::io_map},
        {"6", "@QZzorname", 1320, "*QZzorname", &held_blocks::names},
        {"5", "@QZzorname", 1256, "*QZzorname", &held_blocks::names},
        {"6", "@QZpallet", 401, "*QZpallet", &held_blocks::pallet},
        {"6", "@QZSettrims", 166, "", &held_blocks::trims},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token + " format "s + c.format);
        auto unit = make_unit(c.format);
        std::string payload(c.length, '\0');
        // Each byte is `i * 7` cut to a char, so neighbours differ and a shifted or cut store
        // would not compare equal.
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<char>(i * 7);
        auto r = unit.handle(cmd(c.token, payload), t0);
        EXPECT_EQ(r.what, outcome::answered);
        EXPECT_TRUE(r.blocks_changed);
        // An empty `ack` string means no reply is expected, which `*c.ack` tests by its first
        // byte.
        EXPECT_EQ(r.replies, *c.ack ? std::vector<std::string>{c.ack} : std::vector<std::string>{});
        EXPECT_EQ(unit.blocks().*c.slot, payload);
    }
}

// `other` differs only at byte 6, 'A' against 'a', and `last` only in the final byte, 0x01 against
// 0x02, so matching must compare case and all ten bytes.
TEST(SimUnit, CommandsForOtherSerialsAreIgnored) {
    auto unit = make_unit();
    std::string other = serial_a;
    other[6] = 'a'; // differs from this unit's only in letter case: still another unit's
    std::string last = serial_a;
    last[9] = '\x02';
    for (const auto& serial : {other, last}) {
        for (const auto& d : {cmd("@QZzorio", std::string(906, '\1'), serial), cmd("@QZgetqzc", "", serial),
                              cmd("@QZrestart", "", serial), cmd("@QZsetip", "\1\2\3\4Other     ", serial)}) {
            auto r = unit.handle(d, t0);
            EXPECT_EQ(r.what, outcome::not_mine) << r.note;
            EXPECT_TRUE(r.replies.empty());
        }
    }
    // None of those commands took effect: no I/O map was stored, and the setip did not rename the
    // unit.
    EXPECT_TRUE(unit.blocks().io_map.empty());
    EXPECT_EQ(read_discovery(unit.handle("@QZdev", t0).replies.at(0)).name, "Sim 1");
}

// Each datagram goes to a fresh unit. It must not be answered, must change no block or
// calibration, must carry a note saying why, and must leave the unit still answering discovery.
// Lengths one byte off (905, 907, 400, 167), the format-5 names length on a format-6 unit, a setip
// name shorter than ten bytes, trailing bytes on fixed-length commands, a lowercase token and an
// echoed reply are all refused.
TEST(SimUnit, MalformedAndTruncatedDatagramsChangeNothing) {
    const std::string bad[] = {
        "",
        "@",
        "@QZdevX",
        "@QZdev" + serial_a,
        "*QZdev,orvel-sim,sim:x,Sim 1,6,127.0.0.1:" + serial_a,
        "@QZnothing" + serial_a,
        "@qzzorio" + serial_a + std::string(906, '\0'),
        "@QZzorio" + serial_a.substr(0, 9),
        cmd("@QZzorio", std::string(905, '\0')),
        cmd("@QZzorio", std::string(907, '\0')),
        cmd("@QZzorname", std::string(1256, '\0')), // a format-6 unit takes the 1320-byte layout
        cmd("@QZpallet", std::string(400, '\0')),
        cmd("@QZSettrims", std::string(167, '\0')),
        cmd("@QZsetip", "\1\2\3\4Short"),
        cmd("@QZgetqzc", "x"),
        cmd("@QZrestart", "\0"s),
        cmd("@QZGettrims", ","),
        cmd("@QZResettrims", "\n"),
        std::string("\xFF\x00\xFF", 3),
    };
    for (const auto& d : bad) {
        auto unit = make_unit();
        auto r = unit.handle(d, t0);
        EXPECT_NE(r.what, outcome::answered) << r.note;
        EXPECT_TRUE(r.replies.empty()) << r.note;
        EXPECT_FALSE(r.blocks_changed);
        EXPECT_FALSE(r.note.empty());
        EXPECT_EQ(unit.blocks().io_map + unit.blocks().names + unit.blocks().pallet + unit.blocks().trims,
                  "");
        EXPECT_EQ(unit.calibration(), default_calibration());
        EXPECT_EQ(unit.handle("@QZdev", t0).replies.size(), 2u) << "not deaf after " << r.note;
    }
}

// Every prefix of a whole command, down to zero bytes, must go unanswered. Payloads of commas and
// colons check that separator bytes are not read as an end.
TEST(SimUnit, EveryCutOfAFixedLengthCommandIsIgnored) {
    const std::string whole[] = {
        cmd("@QZzorio", std::string(906, ',')),
        cmd("@QZpallet", std::string(401, ':')),
        cmd("@QZsetip", "\1\2\3\4Name      "),
        cmd("@QZgetqzc"),
        cmd("@QZrestart"),
        cmd("@QZResettrims"),
    };
    for (const auto& d : whole) {
        auto unit = make_unit();
        for (std::size_t n = 0; n < d.size(); ++n) {
            auto r = unit.handle(d.substr(0, n), t0);
            ASSERT_TRUE(r.replies.empty() && r.what != outcome::answered)
                << n << " bytes of " << d.substr(0, 12);
        }
        // The same unit that saw every prefix then answers the whole command, so no prefix left
        // partial state behind.
        EXPECT_EQ(unit.handle(d, t0).what, outcome::answered) << d.substr(0, 12);
    }
}

TEST(SimUnit, SetipGivesLaterRepliesTheNewAddressAndName) {
    auto unit = make_unit();
    auto r = unit.handle(cmd("@QZsetip", "\xC0\xA8\x01\x14Studio,A  "), t0);
    EXPECT_EQ(r.what, outcome::answered);
    EXPECT_TRUE(r.replies.empty());
    auto f = read_discovery(unit.handle("@QZdev", t0).replies.at(1));
    // The name's trailing spaces are dropped and its comma becomes an underscore.
    EXPECT_EQ(f.name, "Studio_A"); // trailing spaces gone; a comma would split the reply's fields
    EXPECT_EQ(f.tail_text, "192.168.1.20");
    EXPECT_EQ(f.serial, serial_a);
    EXPECT_NE(unit.summary().find("address 192.168.1.20"), std::string::npos);

    // Only the 10 name bytes count: a longer datagram must not make the reply outgrow a datagram.
    unit.handle(cmd("@QZsetip", "\x0A\0\0\x01" + std::string(65000, 'N')), t0);
    // The address bytes are 0A 00 00 01; only the first ten of the 65000 N bytes become the name.
    EXPECT_EQ(read_discovery(unit.handle("@QZdev", t0).replies.at(0)).name, "NNNNNNNNNN");
}

// The getqzc reply is the token, a comma, then the calibration file's raw bytes.
TEST(SimUnit, CalibrationFileRoundTripsEveryByte) {
    auto unit = make_unit();
    auto r = unit.handle(cmd("@QZgetqzc"), t0);
    ASSERT_EQ(r.replies.size(), 1u);
    EXPECT_EQ(r.replies[0], "*QZgetqzc," + default_calibration());
    // The default calibration holds every separator byte, so the round trip shows nothing is
    // escaped or cut.
    for (char c : {'\0', ',', ':', '\r', '\n', '\xFF'})
        EXPECT_NE(default_calibration().find(c), std::string::npos) << int(c);

    // 8 bytes of "keys,1:2", CR LF, NUL FF FE, CR LF and ",,end" make 20 bytes.
    const std::string file("keys,1:2\r\n\0\xFF\xFE\r\n,,end", 20);
    EXPECT_EQ(unit.handle(cmd("@QZputqzc", file), t0).what, outcome::answered);
    EXPECT_EQ(unit.handle(cmd("@QZgetqzc"), t0).replies.at(0), "*QZgetqzc," + file);
    // A putqzc with no payload leaves an empty file, so getqzc then returns the token and comma
    // alone.
    unit.handle(cmd("@QZputqzc"), t0);
    EXPECT_EQ(unit.handle(cmd("@QZgetqzc"), t0).replies.at(0), "*QZgetqzc,");
}

// From t0 up to but not including t0 + 1000ms the unit answers `restarting` to its own commands,
// but a command for another serial is still `not_mine`, so the serial is checked before the
// restart state.
TEST(SimUnit, RestartKeepsTheUnitQuietForAMomentAndKeepsWhatItHolds) {
    auto unit = make_unit();
    unit.handle(cmd("@QZzorio", std::string(906, '\2')), t0);
    EXPECT_EQ(unit.handle(cmd("@QZrestart"), t0).what, outcome::answered);
    for (auto t : {t0, t0 + 999ms}) {
        auto r = unit.handle("@QZdev", t);
        EXPECT_EQ(r.what, outcome::restarting);
        EXPECT_TRUE(r.replies.empty());
        EXPECT_EQ(unit.handle(cmd("@QZpallet", std::string(401, '\0')), t).what, outcome::restarting);
        EXPECT_EQ(unit.handle(cmd("@QZgetqzc", "", std::string(10, 'x')), t).what, outcome::not_mine);
    }
    // The pallet sent while restarting was not stored, while the I/O map sent before the restart
    // survives it.
    EXPECT_TRUE(unit.blocks().pallet.empty());
    EXPECT_EQ(unit.handle("@QZdev", t0 + 1000ms).replies.size(), 2u);
    EXPECT_EQ(unit.blocks().io_map, std::string(906, '\2'));
}

TEST(SimUnit, TrimsAreRecalledAndReset) {
    auto unit = make_unit();
    // Before any Settrims the trims read back as 166 bytes of 0xFF.
    EXPECT_EQ(unit.handle(cmd("@QZGettrims"), t0).replies.at(0), "*QZGettrims," + std::string(166, '\xFF'));
    std::string trims(166, '\x0E');
    unit.handle(cmd("@QZSettrims", trims), t0);
    EXPECT_EQ(unit.handle(cmd("@QZGettrims"), t0).replies.at(0), "*QZGettrims," + trims);
    // Resettrims stores 166 zero bytes and reports the blocks as changed, and the summary then
    // shows Main Out at 0.
    auto r = unit.handle(cmd("@QZResettrims"), t0);
    EXPECT_TRUE(r.blocks_changed);
    EXPECT_EQ(unit.blocks().trims, std::string(166, '\0'));
    EXPECT_NE(unit.summary().find("  Main Out: all 0\n"), std::string::npos) << unit.summary();
}

TEST(Serials, ManyUnitsGetSerialsTheEditorTellsApartWithAwkwardBytes) {
    // Each of the 500 serials is ten bytes and holds all six awkward bytes. Folding case must keep
    // them all distinct, so no two differ only in letter case.
    auto serials = make_serials(500);
    std::set<std::string> folded;
    for (const auto& s : serials) {
        ASSERT_EQ(s.size(), serial_length);
        folded.insert(fold_case(s));
        for (char c : {'\0', ',', ':', '\r', '\n', '\xFF'})
            EXPECT_NE(s.find(c), std::string::npos) << orvel::text::serial_hex(s);
    }
    EXPECT_EQ(folded.size(), 500u);

    // Counting up from a given serial passes bytes that are letters; their other-case twins are skipped.
    const std::string given("\x01\x02\x03\x04\x05\x06\x07\x08\x00\x41", 10);
    auto derived = make_serials(300, given);
    EXPECT_EQ(derived.front(), given);
    folded.clear();
    for (const auto& s : derived)
        folded.insert(fold_case(s));
    EXPECT_EQ(folded.size(), 300u);
}

TEST(UnitBank, OneDiscoveryGivesEveryFirstReplyBeforeAnySecondAndOneLogLine) {
    sim_options options;
    options.units = 3;
    options.name = "Room";
    unit_bank bank(make_units(options, "cal", "127.0.0.1"));
    // Three units reply twice each: every first copy comes before any second copy, so `replies[i]`
    // equals `replies[i + 3]`.
    auto r = bank.dispatch("@QZdev", "127.0.0.1:10008", t0);
    ASSERT_EQ(r.replies.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.replies[i], r.replies[i + 3]);
        EXPECT_EQ(read_discovery(r.replies[i]).name, "Room " + std::to_string(i + 1));
        EXPECT_EQ(read_discovery(r.replies[i]).serial, bank.unit(i).identity().serial);
    }
    // The log is a single line and counts the units that answered, "3 of 3".
    EXPECT_EQ(r.log.find('\n'), std::string::npos);
    EXPECT_NE(r.log.find("3 of 3"), std::string::npos) << r.log;

    // A block reaches only the unit whose serial it carries, and only that unit's summary is printed.
    auto b = bank.dispatch("@QZpallet" + bank.unit(1).identity().serial + std::string(401, '\0'), "x", t0);
    EXPECT_EQ(b.replies, std::vector<std::string>{"*QZpallet"});
    ASSERT_EQ(b.summaries.size(), 1u);
    EXPECT_TRUE(b.summaries[0].starts_with("unit \"Room 2\"")) << b.summaries[0];
    EXPECT_TRUE(bank.unit(0).blocks().pallet.empty());
    // A getqzc with a serial no unit holds gets no reply.
    EXPECT_TRUE(bank.dispatch("@QZgetqzc" + std::string(10, '?'), "x", t0).replies.empty());
}

TEST(SimOptions, ParsesTheCommandLineAndRefusesWhatItCannotUse) {
    // Both `--port=0` and space-separated values are accepted, and the serial is read from hex
    // text into ten bytes.
    auto o = parse_options({"--bind", "127.0.0.1", "--port=0", "--units", "500", "--name", "Room", "--format",
                            "5 Orvel", "--serial", "00 01 02 03 04 05 06 07 08 09", "--cal", "f.qzc",
                            "--restart-ms", "10", "--quiet"});
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.units, 500);
    EXPECT_EQ(o.name, "Room");
    EXPECT_EQ(o.format, "5 Orvel");
    EXPECT_EQ(o.serial, std::string("\0\1\2\3\4\5\6\7\x08\x09", 10));
    EXPECT_EQ(o.cal_file, "f.qzc");
    EXPECT_EQ(o.restart_ms, 10);
    EXPECT_TRUE(o.quiet);
    // With no arguments: loopback, port 10004 and one unit.
    auto d = parse_options({});
    EXPECT_EQ(d.bind, "127.0.0.1");
    EXPECT_EQ(d.port, 10004);
    EXPECT_EQ(d.units, 1);

    // Refused: a port above 65535 or not a number, zero units, a flag missing its value, a comma
    // in the name or format, a short serial, a value on `--quiet`, an unknown flag and a negative
    // restart time.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"}, {"--port", "x"},    {"--units", "0"}, {"--units"},      {"--name", "a,b"},
        {"--format", "6,"},  {"--serial", "12"}, {"--quiet=1"},    {"--frobnicate"}, {"--restart-ms", "-1"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(parse_options(args), option_error) << args[0];
}

TEST(BlockSummary, RouterReferencesAreNamedByPortAndChannel) {
    struct ref_case {
        unsigned wire;
        const char* text;
    };
    // 1 to 512 name modules of 64 channels each; e.g. 65 gives module (65 - 1) / 64 + 1 = 2,
    // channel (65 - 1) % 64 + 1 = 1. Then come AES, further ports and sum buses, with 989 onward
    // past the end. Bit 0x8000 adds "A:" and the low bits are named the same way.
    const ref_case cases[] = {
        {0, ""},
        {1, "1 = Module 1 ch 1"},
        {64, "64 = Module 1 ch 64"},
        {65, "65 = Module 2 ch 1"},
        {512, "512 = Module 8 ch 64"},
        {513, "513 = AES ch 1"},
        {528, "528 = AES ch 16"},
        {529, "529 = Protools HD-1 ch 1"},
        {976, "976 = Dante ch 64"},
        {977, "977 = sum bus 1"},
        {988, "988 = sum bus 12"},
        {989, "989 = past the router's ports"},
        {0x8000 + 66, "A:66 = Module 2 ch 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe_ref(c.wire), c.text) << c.wire;
}

TEST(BlockSummary, HandMadeIoMapAndNamesShowWhatFeedsEachSpeaker) {
    std::string io(906, '\0');
    // References are stored big-endian in two bytes; e.g. 513 becomes 0x02 then 0x01.
    auto put_ref = [&](std::size_t offset, unsigned value) {
        io[offset] = static_cast<char>(value >> 8);
        io[offset + 1] = static_cast<char>(value & 0xFF);
    };
    put_ref(280 + 2 * 0, 513);         // Main Out row 1
    put_ref(280 + 2 * 9, 0x8000 + 66); // Main Out row 10, analogue output
    io[604 + 1] = 0x02;                // ... with L.Sur: bit 1 of the second byte of the L.Sur run
    io[604 + 4 * 4] = 0x01;            // Main Out row 1 LFE.Bass
    io[738] = 3;                       // Main Out row 1 on insert 3
    put_ref(536 + 2 * 11, 977);        // Mini row 12 from sum bus 1
    put_ref(0, 65);                    // Main I/P row 1
    put_ref(584 + 2, 600);             // D.Mix row 10, a stereo-mix output
    io[826] = 3;                       // Param row 3, S.Rgt -1.0 dB
    io[827] = 0x12;

    // The first name is "Left" and the second a single space, which counts as unnamed. The meter
    // names at byte 500 are "L", an empty one and "C". The block is cut to 1256 bytes, the
    // format-5 length, so it has no cue names.
    std::string names = std::string("Left\0 \0", 7);
    names.resize(500, '\0');
    names += std::string("L\0\0C\0", 5);
    names.resize(1256, '\0');

    std::string s = io_map_summary(io, names);
    // The expected line shows the name column, the router reference, the bass flag and the insert.
    EXPECT_EQ(line_starting(s, "  Main Out   1 "),
              "  Main Out   1   \"Left\"    router 513 = AES ch 1  LFE.Bass  insert 3");
    EXPECT_EQ(line_starting(s, "  Main Out   2 "), ""); // named " " and not routed: not listed
    EXPECT_EQ(line_starting(s, "  Main Out   10"),
              "  Main Out   10            router A:66 = Module 2 ch 2  L.Sur");
    EXPECT_NE(line_starting(s, "  Mini       12").find("router 977 = sum bus 1"), std::string::npos) << s;
    EXPECT_NE(line_starting(s, "  D.Mix      10").find("router 600 = Madi Coax ch 8"), std::string::npos)
        << s;
    EXPECT_NE(line_starting(s, "  Main I/P   1 ").find("router 65 = Module 2 ch 1"), std::string::npos) << s;
    // Sections with no routed row are gathered onto one line.
    EXPECT_EQ(
        line_starting(s, "  nothing routed on:"),
        "  nothing routed on: Alt Out, Cue Out, Talk Out, Meter's, Alt I/P, Cue In, Talk In, Insert In, "
        "Insert Out");
    EXPECT_EQ(line_starting(s, "  gains:"), "  gains: Param 3 S.Rgt -1.0 dB");

    std::string n = names_summary(names);
    EXPECT_EQ(line_starting(n, "  Main Out names:"), "  Main Out names: 1 \"Left\"");
    EXPECT_EQ(line_starting(n, "  meter names:"), "  meter names: 1 \"L\", 3 \"C\"");
    EXPECT_EQ(line_starting(n, "  Cue Out names:"), ""); // only the format-6 layout carries cue names
}

TEST(BlockSummary, PalletEntriesAndTheirRows) {
    // The names are NUL-separated from byte 0, giving two entries. The formats at byte 128 show as
    // "5.1" and "Stereo", and the row at byte 144 holds 0x0201 = 513. The final byte at offset 400
    // makes 401 bytes, and its value 2 is reported as A2D module 3.
    std::string pallet = std::string("Drums\0Keys\0", 11);
    pallet.resize(128, '\0');
    pallet += std::string("\x05\x02", 2);
    pallet.resize(144, '\0');
    pallet += std::string("\x02\x01", 2); // row 1: 513
    pallet.resize(400, '\0');
    pallet += '\x02';
    std::string s = pallet_summary(pallet);
    EXPECT_TRUE(s.starts_with("pallet (401 bytes): 2 entries, A2D module 3\n")) << s;
    EXPECT_EQ(line_starting(s, "  1 "), "  1  \"Drums\"           5.1");
    EXPECT_EQ(line_starting(s, "  2 "), "  2  \"Keys\"            Stereo");
    EXPECT_EQ(line_starting(s, "  pallet rows routed:"), "  pallet rows routed: 1: 513 = AES ch 1");
}

TEST(UnitBank, AFacilityGivesOneUnitPerRoomAsItsManifestNamesIt) {
    // Room 1 takes the serial the counting starts from, so room 2's unit gets the next one.
    const std::string first = "\x00\x2C\x3A\x0D\x0A\xFF\x53\x00\x00\x00"s;
    // Room 1 gives its unit as 20 hex digits, which become the serial bytes; "MIX 2" is not hex,
    // so it becomes the unit's name and the unit takes the next counted serial.
    auto facility =
        orvel::manifest::parse_manifest("[[room]]\nname = \"Room 1, east\"\nunit = \"002C3A0D0AFF53000000\"\n"
                                        "file = \"a\"\n[[room]]\nname = \"Room 2\"\nunit = \"MIX 2\"\n"
                                        "file = \"b\"\n",
                                        "facility.toml");
    sim_options options;
    auto units = make_facility_units(facility, options, "cal", "127.0.0.1");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].identity().serial, first);
    // The comma in the room name becomes a space.
    EXPECT_EQ(units[0].identity().name, "Room 1  east");
    EXPECT_EQ(units[1].identity().serial, make_serials(2)[1]);
    EXPECT_EQ(units[1].identity().name, "MIX 2");

    // No unit answers to a name with a comma: the reply's fields would split there.
    facility.rooms[1].unit = "MIX, 2";
    EXPECT_THROW(make_facility_units(facility, options, "cal", "127.0.0.1"), option_error);
    // `--manifest` together with `--units` is refused.
    EXPECT_THROW(parse_options({"--manifest", "facility.toml", "--units", "3"}), option_error);
}
