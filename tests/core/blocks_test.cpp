/*
 * Checks the byte blocks built from a configuration's pages: the helpers for single port
 * references, names and the length guard, then the I/O map, the names blocks, the pallet block and
 * the trims block. Each fixture test starts from a fresh configuration, sets cells through page(),
 * builds a block, and compares fixed offsets of the result with strings made by bytes() and
 * zeros(). Warnings go to the fake_platform, whose messages list shows whether a cut or overflow
 * was reported, and how often. shorten() and clear_gains() produce short pages and empty gain
 * tables, the edge cases most tests probe.
 */
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "pages/configuration.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"

#include "fake_platform.h"

using namespace orvel;
using orvel::testing::fake_platform;

namespace {

// Each int is cast to char, so values above 127 such as 0xD1 end up as that raw byte.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string zeros(std::size_t n) {
    return std::string(n, '\0');
}

class Blocks : public ::testing::Test {
protected:
    fake_platform plat;
    configuration cfg;

    zor_lb& page(int i) { return cfg.zorlb(i); }
    /// Cuts a page to its first `rows` rows.
    void shorten(int i, int rows) {
        while (page(i).row_count() > rows)
            page(i).remove_row(page(i).last_index());
    }
    // Column 0 is kept and every other cell of the gain page is emptied, so only the gains a test
    // sets reach the block.
    void clear_gains() {
        for (int r = 0; r < page(pg_param).row_count(); ++r)
            for (int col = 1; col < page(pg_param).column_count(); ++col)
                page(pg_param).set_cell(r, col, "");
    }
};

} // namespace

// --- byte-level pieces ---

TEST(BlockBytes, Aval) {
    // The two bytes are the reference's high and low byte, e.g. "977" = 3*256+209 gives 0x03,0xD1.
    // An "A:" prefix, in either case, adds 0x80 to the high byte, so "A:65" gives 0x80,0x41.
    // Reading stops at a non-digit, so "12.7" gives 12. Text without a number gives two zeros, and
    // so does any value outside 0..32767.
    struct aval_case {
        const char* ref;
        int hi, lo;
    };
    // clang-format off
    const aval_case cases[] = {
        {"513", 0x02, 0x01}, {"A:65", 0x80, 0x41}, {"a:65", 0x80, 0x41}, {"0", 0, 0},
        {"", 0, 0},          {"977", 0x03, 0xD1},  {"abc", 0, 0},        {"32767", 0x7F, 0xFF},
        {"A:32767", 0xFF, 0xFF}, {"12.7", 0, 12}, {"A:", 0x80, 0},
        // out of range: no port, rather than a wrapped or analogue-flagged one
        {"32768", 0, 0},     {"-5", 0, 0},         {"A:-1", 0, 0},       {"A:40000", 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(blocks::aval(c.ref), bytes({c.hi, c.lo}));
    }
}

TEST(BlockBytes, NameEntryCutsCharactersAndSendsLatin1) {
    // Each entry is cut to chars characters and then ended by one zero byte. A character in
    // Latin-1 becomes its one byte (the UTF-8 pair C3 B6 gives F6). A valid character past Latin-1
    // becomes a single '?'. Every invalid byte, including those of cut or overlong sequences,
    // becomes its own '?'.
    struct name_case {
        const char* text;
        std::size_t chars;
        std::string entry;
    };
    // clang-format off
    const name_case cases[] = {
        {"Left", 7, std::string("Left\0", 5)},
        {"Loudspeaker", 7, std::string("Loudspe\0", 8)},
        {"", 7, zeros(1)},
        {"Gr\xC3\xB6\xC3\x9F" "e Box", 7, std::string("Gr\xF6\xDF" "e B\0", 8)},   // Latin-1: one byte each
        {"\xC3\xBF" "\xC4\x80", 7, std::string("\xFF?\0", 3)},                        // the last of Latin-1, and past it
        {"\xE6\x97\xA5\xE6\x9C\xAC" "abcdefg", 7, std::string("??abcde\0", 8)},   // outside Latin-1
        {"H/P\xE2\x88\x82", 7, std::string("H/P?\0", 5)},
        {"\xFF" "ab", 7, std::string("?ab\0", 4)},                                 // not UTF-8
        {"ab\xE2\x88", 7, std::string("ab??\0", 5)},                               // cut sequence
        {"\xC0\xAF", 7, std::string("??\0", 3)},                                   // overlong
        {"LFEx", 3, std::string("LFE\0", 4)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(blocks::name_entry(c.text, c.chars), c.entry);
    }
    // An embedded zero byte becomes '?', so an entry can never end early inside its own text.
    EXPECT_EQ(blocks::name_entry(std::string("a\0b", 3), 7), std::string("a?b\0", 4));
}

TEST(BlockBytes, LengthGuardReportsAndCuts) {
    fake_platform plat;
    // A block of exactly 1400 bytes passes without a message; two more bytes make guard_length
    // report the length and cut the block back to 1400.
    std::string block(1400, 'x');
    blocks::guard_length(plat, block);
    EXPECT_TRUE(plat.messages.empty());
    block += "yz";
    blocks::guard_length(plat, block);
    ASSERT_EQ(plat.messages.size(), 1u);
    EXPECT_EQ(plat.messages[0], "Length = 1402");
    EXPECT_EQ(block, std::string(1400, 'x'));
}

// --- I/O-map block ---

TEST_F(Blocks, IoMapPlacesEveryRun) {
    // Each case puts one reference into a cell and expects its two bytes at a fixed offset of the
    // I/O map. The offsets show two bytes per row, e.g. "Main In" row 63 at 2*63 = 126. The
    // "D.Mix" row 8 comes first at 584, followed by rows 0..7 from 588, which places row 7 at
    // 588+14 = 602.
    struct placed {
        int page, row, col;
        const char* text;
        std::size_t offset;
        int hi, lo;
    };
    // clang-format off
    const placed cases[] = {
        {pg_main_in, 0, 3, "513", 0, 0x02, 0x01},     {pg_main_in, 63, 3, "7", 126, 0, 7},
        {pg_alt_in, 1, 3, "514", 130, 0x02, 0x02},     {pg_cue_in, 5, 3, "20", 266, 0, 20},
        {pg_talk_in, 0, 3, "21", 268, 0, 21},          {pg_main_out, 0, 3, "A:65", 280, 0x80, 0x41},
        {pg_alt_out, 63, 3, "977", 534, 0x03, 0xD1},   {pg_mini, 11, 3, "30", 558, 0, 30},
        {pg_cue_out, 9, 3, "31", 578, 0, 31},          {pg_talk_out, 1, 3, "32", 582, 0, 32},
        {pg_dmix, 8, 3, "33", 584, 0, 33},             {pg_dmix, 0, 3, "34", 588, 0, 34},
        {pg_dmix, 7, 3, "35", 602, 0, 35},             {pg_inserts, 0, 3, "36", 674, 0, 36},
        {pg_inserts, 15, 6, "A:37", 736, 0x80, 37},    {pg_meters, 0, 3, "38", 802, 0, 38},
    };
    // clang-format on
    for (const auto& c : cases)
        page(c.page).set_cell(c.row, c.col, c.text);
    std::string block = blocks::Orveldata5(cfg, plat);
    // The map is always io_map_length bytes, whatever the pages hold, so every offset below is
    // fixed.
    ASSERT_EQ(block.size(), blocks::io_map_length);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(block.substr(c.offset, 2), bytes({c.hi, c.lo}));
    }
    // Main Out starts at 280, so rows 62 and 63 sit at 280+2*62 = 404 and take 4 bytes.
    EXPECT_EQ(block.substr(404, 4), zeros(4)); // rows 62 and 63 of "Main Out" unassigned
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(Blocks, IoMapSurroundFlagsAfterInit) {
    page(pg_main_out).set_cell_check(9, 9, true); // row 9 on "L.Sur": bit 1 of the run's second byte
    std::string block = blocks::Orveldata5(cfg, plat);
    // page 0: 4 bytes per column, columns 9..15; the layout's marks plus row 9
    std::string page0 = bytes({0x20, 0x02, 0,    0, 0x40, 0, 0, 0,    0x02, 0, 0, 0,    0x08, 0,
                               0,    0,    0x80, 0, 0,    0, 0, 0x05, 0,    0, 0, 0x0A, 0,    0});
    EXPECT_EQ(block.substr(604, 28), page0);
    // Alt Out's run at 632 matches Main Out's except for row 9's mark, so only that byte is
    // cleared.
    page0[1] = 0;
    EXPECT_EQ(block.substr(632, 28), page0);
    // "Mini": 2 bytes per column
    EXPECT_EQ(block.substr(660, 14), bytes({0x20, 0, 0x40, 0, 0x02, 0, 0x08, 0, 0x80, 0, 0, 0, 0, 0}));
}

TEST_F(Blocks, IoMapShortSpeakerPageSendsZerosForMissingRows) {
    // With 12 rows, the reference "600" = 0x0258 fills 280..303. The 52 missing rows then send
    // 52*2 = 104 zero bytes, and they are never read from the page.
    shorten(pg_main_out, 12);
    for (int r = 0; r < 12; ++r) {
        page(pg_main_out).set_cell(r, 3, "600");
        page(pg_main_out).set_cell(r, 8, "2: Comp");
        page(pg_main_out).set_cell_check(r, 9, true);
    }
    std::string block = blocks::Orveldata5(cfg, plat);
    ASSERT_EQ(block.size(), blocks::io_map_length);
    for (std::size_t r = 0; r < 12; ++r)
        EXPECT_EQ(block.substr(280 + 2 * r, 2), bytes({0x02, 0x58}));
    EXPECT_EQ(block.substr(304, 104), zeros(104));
    // The 12 rows' checks set the low 12 bits of the run: 0xFF then 0x0F.
    EXPECT_EQ(block.substr(604, 4), bytes({0xFF, 0x0F, 0, 0}));
    // The insert cell "2: Comp" gives byte 2 for each of the 12 rows from 738; the missing rows'
    // 20 bytes are zero.
    EXPECT_EQ(block.substr(738, 12), std::string(12, '\2'));
    EXPECT_EQ(block.substr(750, 20), zeros(20));
}

TEST_F(Blocks, IoMapPageShorterThanItsStartRowSendsZeros) {
    // A setup file whose downmix section holds fewer lines leaves "D.Mix" short; rows 8 and 9 are then
    // missing and the stereo-mix run is zeros instead of an out-of-range failure.
    shorten(pg_dmix, 5);
    page(pg_dmix).set_cell(0, 3, "40");
    std::string block = blocks::Orveldata5(cfg, plat);
    ASSERT_EQ(block.size(), blocks::io_map_length);
    EXPECT_EQ(block.substr(584, 4), zeros(4));
    EXPECT_EQ(block.substr(588, 2), bytes({0, 40}));
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(Blocks, InsertAssignBytes) {
    struct insert_case {
        const char* cell;
        int byte;
    };
    // The byte is the number before the colon, keeping only its low byte: "300: x" gives 300-256 =
    // 44. An empty cell or text without a number gives 0.
    const insert_case cases[] = {{"3: Lexicon", 3}, {"", 0}, {"16", 16}, {"300: x", 44}, {"abc: d", 0}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        page(pg_alt_out).set_cell(int(i), 8, cases[i].cell);
    // One byte per row, 20 rows from row 0 of "Alt Out", so rows past the five cases are 0.
    std::string run = blocks::buildinsertassign(cfg, pg_alt_out, 0, 20);
    ASSERT_EQ(run.size(), 20u);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(static_cast<unsigned char>(run[i]), cases[i].byte) << cases[i].cell;
}

TEST_F(Blocks, GainPairsStereoFirstThenDownmix) {
    clear_gains();
    auto& p = page(pg_param);
    p.set_cell(2, 2, "-1.0");  // row 3, code 1, level 2
    p.set_cell(0, 1, "0");     // row 1, code 0, level 0
    p.set_cell(0, 6, "-3.0");  // row 1, code 4, level 6
    p.set_cell(1, 11, "-7.0"); // row 2, code 9, level 14
    std::string block = blocks::Orveldata5(cfg, plat);
    // Each gain is a pair of bytes: the row number, then code*16+level. The level is twice the cut
    // in dB, so "-7.0" with code 9 gives 9*16+14 = 0x9E. The stereo pairs (codes 0 and 1) come
    // before the downmix pairs, and the unused pairs of the 80 bytes are zero.
    EXPECT_EQ(block.substr(826), bytes({1, 0x00, 3, 0x12, 1, 0x46, 2, 0x9E}) + zeros(72));

    clear_gains();
    EXPECT_EQ(blocks::Orveldata5(cfg, plat).substr(826), zeros(80));
}

TEST_F(Blocks, GainPairsStopAtFortyAndSaySo) {
    clear_gains();
    auto& p = page(pg_param);
    for (int r = 0; r < p.row_count(); ++r)
        for (int c : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
            p.set_cell(r, c, "-0.5");
    // "-0.5" gives level 1, so each pair's low nibble is 1.
    std::string gains = blocks::builddmix(cfg, 0, 80);
    ASSERT_EQ(gains.size(), 80u);
    // 32 stereo pairs (16 rows x 2), then the downmix pairs of row 1 (8) fill the 40.
    EXPECT_EQ(gains.substr(0, 2), bytes({1, 0x01}));
    // Offset 62 is the 32nd pair, row 16 with code 1; offset 64 begins row 1's downmix pairs at
    // code 2 (0x21).
    EXPECT_EQ(gains.substr(62, 2), bytes({16, 0x11}));
    EXPECT_EQ(gains.substr(64, 2), bytes({1, 0x21}));
    EXPECT_EQ(gains.substr(78, 2), bytes({1, 0x91}));
    // Even when pairs are cut, the block keeps its full length, and the cut is reported once.
    EXPECT_EQ(blocks::Orveldata5(cfg, plat).size(), blocks::io_map_length);
    EXPECT_EQ(plat.messages, std::vector<std::string>{blocks::dmix_cut_text});

    // Exactly forty pairs fit without a word; one more is cut, and said.
    for (int r = 1; r < p.row_count(); ++r)
        for (int c : {4, 5, 6, 7, 8, 9, 10, 11})
            p.set_cell(r, c, "");
    const std::string forty = blocks::builddmix(cfg, 0, 80);
    for (bool one_more : {false, true}) {
        SCOPED_TRACE(one_more ? "41 pairs" : "40 pairs");
        plat.messages.clear();
        p.set_cell(1, 4, one_more ? "-0.5" : "");
        // cut starts at the opposite of the expected value, so the check shows builddmix sets it
        // both ways.
        bool cut = !one_more;
        // The 41st pair is dropped, so the bytes match the 40-pair result.
        EXPECT_EQ(blocks::builddmix(cfg, 0, 80, &cut), forty);
        EXPECT_EQ(cut, one_more);
        blocks::Orveldata5(cfg, plat);
        EXPECT_EQ(plat.messages,
                  one_more ? std::vector<std::string>{blocks::dmix_cut_text} : std::vector<std::string>{});
    }
}

// --- names blocks ---

TEST_F(Blocks, SpeakerNameEntries) {
    auto& p = page(pg_main_out);
    p.set_cell(0, 0, "Loudspeaker");
    p.set_cell(0, 3, "600");
    p.set_cell(1, 0, "Loudspeaker"); // no Ref: a blank entry
    p.set_cell(2, 0, "C\xC3\xA9ntre");
    p.set_cell(2, 3, "601");
    std::string field = blocks::buildnames(cfg, pg_main_out, 0, 3, 500);
    // "Loudspe\0" (8), then " \0" for the row with no Ref (2), then Latin-1 "C\xE9ntre\0" (7) make
    // 17 bytes; zeros fill the rest of the 500.
    EXPECT_EQ(field, std::string("Loudspe\0 \0C\xE9ntre\0", 17) + zeros(483));
}

TEST_F(Blocks, NameFieldCapacity) {
    struct capacity_case {
        std::size_t offset, length;
        std::string entry; // every row's entry at full length
        int sent;
    };
    // clang-format off
    const capacity_case cases[] = {
        {0,    500, std::string("Speaker\0", 8), 62}, // "Main Out": rows 62 and 63 left out
        {564,  500, std::string("Speaker\0", 8), 62}, // "Alt Out"
        {1064, 96,  std::string("Speaker\0", 8), 11}, // "Mini": row 11 left out
        {500,  64,  std::string("Mtr\0", 4),     15}, // meters: row 15 left out
    };
    // clang-format on
    for (int pg : {pg_main_out, pg_alt_out, pg_mini})
        for (int r = 0; r < page(pg).row_count(); ++r) {
            // "Speaker"+r is at least 8 characters, so every entry is cut to the same "Speaker\0".
            page(pg).set_cell(r, 0, "Speaker" + std::to_string(r));
            page(pg).set_cell(r, 3, std::to_string(r + 1));
            page(pg).set_cell(r, 5, "Mtr");
        }
    std::string block = blocks::Orvelnames5(cfg, plat);
    ASSERT_EQ(block.size(), blocks::names5_length);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string field = block.substr(c.offset, c.length);
        std::string expected;
        for (int r = 0; r < c.sent; ++r)
            expected += c.entry;
        EXPECT_EQ(field, expected + zeros(c.length - expected.size()));
    }
}

TEST_F(Blocks, ShortPageGivesItsEntriesThenZeros) {
    shorten(pg_main_out, 12);
    // The 12 rows have no Ref, so each one sends a blank " \0" entry (24 bytes). The 52 rows past
    // the page send nothing and are left as zeros.
    std::string field = blocks::buildnames(cfg, pg_main_out, 0, 64, 500);
    std::string blanks;
    for (int r = 0; r < 12; ++r)
        blanks += std::string(" \0", 2);
    EXPECT_EQ(field, blanks + zeros(476));
}

TEST_F(Blocks, PageNameFields) {
    std::string block = blocks::Orvelnames5(cfg, plat);
    EXPECT_EQ(block.substr(1160, 72), std::string("Main\0Alt1\0", 10) + zeros(62));
    EXPECT_EQ(block.substr(1232, 24), std::string("Main\0Alt\0Mini\0", 14) + zeros(10));
    // An empty short name sends only its zero byte; "Alternative" is cut to 7 characters.
    page(pg_main_in).sname = "";
    page(pg_alt_in).sname = "Alternative";
    EXPECT_EQ(blocks::buildinputnames(cfg, 72), std::string("\0Alterna\0", 9) + zeros(63));
}

TEST_F(Blocks, CueNamesOfDataFormat6) {
    for (int r : {0, 2, 4, 6})
        page(pg_cue_out).set_cell(r, 3, "700");
    page(pg_cue_out).set_cell(6, 4, "Phones Left");
    for (int r : {0, 2})
        page(pg_cue_in).set_cell(r, 3, "710");
    std::string v5 = blocks::Orvelnames5(cfg, plat);
    std::string v6 = blocks::Orvelnames6(cfg, plat);
    ASSERT_EQ(v6.size(), blocks::names6_length);
    // The format-6 block is the format-5 block followed by the cue name fields, so every earlier
    // offset still holds.
    EXPECT_EQ(v6.substr(0, blocks::names5_length), v5);
    // Only even rows are read: 0, 2, 4 and 6. "Phones Left" is cut to 7 characters, keeping its
    // trailing space.
    EXPECT_EQ(v6.substr(1256, 40), std::string("SLS\0Q1\0Q2\0Phones \0", 18) + zeros(22));
    // row 4 has no Ref: a blank entry
    EXPECT_EQ(v6.substr(1296, 24), std::string("Q1in\0Q2in\0 \0", 12) + zeros(12));

    for (int r : {0, 2, 4})
        page(pg_cue_in).set_cell(r, 4, "Cue In " + std::to_string(r));
    for (int r : {0, 2, 4})
        page(pg_cue_in).set_cell(r, 3, "710");
    // Three entries of 8 bytes would fill the 24-byte field exactly, so only two are sent.
    EXPECT_EQ(blocks::buildqnames(cfg, 24, pg_cue_in, 4, 3),
              std::string("Cue In \0Cue In \0", 16) + zeros(8));
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(Blocks, CuePageMissingRowsSendNothing) {
    shorten(pg_cue_out, 3);
    page(pg_cue_out).set_cell(2, 3, "1");
    std::string v6 = blocks::Orvelnames6(cfg, plat);
    ASSERT_EQ(v6.size(), blocks::names6_length);
    // Row 0 has no Ref and sends a blank entry, and row 2 sends "Q1". Rows 4 and 6 lie past the
    // 3-row page and send nothing, not even a blank.
    EXPECT_EQ(v6.substr(1256, 40), std::string(" \0Q1\0", 5) + zeros(35));
}

// --- pallet block ---

TEST_F(Blocks, PalletEntriesFormatsAndReferences) {
    auto& p = page(pg_pallet);
    p.set_cell(0, 0, "Vox");
    p.set_cell(0, 6, "1");
    p.set_cell(0, 5, "513");
    p.set_cell(3, 0, "Playback bus"); // whole: pallet names are not cut to 7 characters
    p.set_cell(3, 6, "2");
    p.set_cell(3, 5, "914");
    p.set_cell(4, 5, "915");
    p.set_cell(127, 5, "600");
    p.set_cell(128, 5, "601"); // past row 127: not sent
    // Names from column 0 are sent whole, each with a zero end, in the first 128 bytes. Formats
    // from column 6 follow at 128, one byte per entry. References from column 5 come at 144+2*row,
    // so row 127 lands at 398 and byte 400 is the last byte.
    std::string block = blocks::palletnames(cfg, plat);
    ASSERT_EQ(block.size(), blocks::pallet_length);
    EXPECT_EQ(block.substr(0, 128), std::string("Vox\0Playback bus\0", 17) + zeros(111));
    EXPECT_EQ(block.substr(128, 16), bytes({1, 2}) + zeros(14));
    EXPECT_EQ(block.substr(144, 2), bytes({0x02, 0x01}));
    EXPECT_EQ(block.substr(150, 4), bytes({0x03, 0x92, 0x03, 0x93}));
    EXPECT_EQ(block.substr(398, 2), bytes({0x02, 0x58}));
    EXPECT_EQ(block[400], '\0');
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(Blocks, PalletSeventeenthEntryIsReportedAndLeftOut) {
    auto& p = page(pg_pallet);
    for (int e = 0; e < 18; ++e) {
        // "Entry0" is used below 10, so every name is 7 characters and 16 entries fill the 128
        // name bytes exactly.
        p.set_cell(e * 2, 0, (e < 10 ? "Entry0" : "Entry") + std::to_string(e));
        p.set_cell(e * 2, 6, "2");
    }
    std::string block = blocks::palletnames(cfg, plat);
    ASSERT_EQ(block.size(), blocks::pallet_length);
    // Each entry past the sixteenth gives its own message, so 18 entries give two.
    EXPECT_EQ(plat.messages,
              (std::vector<std::string>{"More than 16 Pallet entries", "More than 16 Pallet entries"}));
    EXPECT_EQ(block.substr(128, 16), std::string(16, '\2'));
    EXPECT_EQ(block.substr(120, 8), std::string("Entry15\0", 8));
}

TEST_F(Blocks, PalletNamesPastTheFieldAreLost) {
    auto& p = page(pg_pallet);
    std::string names;
    for (int e = 0; e < 12; ++e) {
        // Each name takes 17 bytes with its zero, so seven whole names fill 119 bytes and the
        // eighth is cut at 128. All 12 formats are still sent, and nothing is reported.
        std::string name = "Name of entry " + std::to_string(10 + e); // 16 characters
        p.set_cell(e * 2, 0, name);
        p.set_cell(e * 2, 6, "5");
        names += name + '\0';
    }
    std::string block = blocks::palletnames(cfg, plat);
    ASSERT_EQ(block.size(), blocks::pallet_length);
    EXPECT_EQ(block.substr(0, 128), names.substr(0, 128)); // the eighth name is cut inside
    EXPECT_EQ(block.substr(128, 16), std::string(12, '\5') + zeros(4));
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(Blocks, PalletLastByteIsTheA2dModule) {
    cfg.ports().lay_defaults();
    EXPECT_EQ(blocks::palletnames(cfg, plat)[400], '\0');
    // Only the check at row 2, column 5 of the ports page changes byte 400, from 0 to 2.
    cfg.ports().set_cell_check(2, 5, true);
    EXPECT_EQ(blocks::palletnames(cfg, plat)[400], '\2');
}

// --- trims block ---

TEST_F(Blocks, TrimsBlock) {
    // With no trims set, every one of the 166 bytes is 0xFF.
    EXPECT_EQ(blocks::gettrims(cfg), std::string(166, '\xFF'));

    shorten(pg_main_out, 12);
    for (int r = 0; r < 12; ++r)
        page(pg_main_out).set_cell(r, 16, "14");
    page(pg_alt_out).set_cell(0, 16, "300");
    page(pg_alt_out).set_cell(63, 16, "0");
    page(pg_mini).set_cell(11, 16, "7");
    // From the offsets: Main Out rows sit at 24..87, Alt Out rows at 89..152 and Mini rows from
    // 154. An unset trim or a missing row gives 0xFF, while "0" gives 0. "14" gives 0x0E, and
    // "300" keeps only its low byte, 44 = 0x2C.
    std::string block = blocks::gettrims(cfg);
    ASSERT_EQ(block.size(), blocks::trims_length);
    EXPECT_EQ(block.substr(0, 24), std::string(24, '\xFF'));
    EXPECT_EQ(block.substr(24, 12), std::string(12, '\x0E'));
    EXPECT_EQ(block.substr(36, 53), std::string(53, '\xFF'));
    EXPECT_EQ(block[89], '\x2C');
    EXPECT_EQ(block[152], '\0');
    EXPECT_EQ(block[153], '\xFF'); // the 65th row of "Alt Out" never exists
    EXPECT_EQ(block[165], '\x07');
}
