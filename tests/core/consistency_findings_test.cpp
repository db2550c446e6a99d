// The error check's findings: what a data block would carry that the pages do not show.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pages/configuration.h"
#include "files/setup_file.h"
#include "blocks/builders.h"
#include "blocks/error_check.h"

#include "fake_platform.h"

namespace orvel {
namespace {

using blocks::check_kind;
using lines = std::vector<std::string>;

// Each test gets a fresh configuration with the default port map, and port row 1 set up as an
// 8-channel analogue output named "Line DA".
class Findings : public ::testing::Test {
protected:
    // The analogue output on port row 1 is what the cue out cases use, where "a:65" is Line DA 1
    // with its analogue mark. Without that row, those refs would fall on some other port.
    void SetUp() override {
        cfg.ports().lay_defaults();
        // "Module 2" is an analogue output card of 8 channels.
        cfg.ports().set_cell(1, port_map::col_out_name, "Line DA");
        cfg.ports().set_cell(1, port_map::col_channels, "8");
        cfg.ports().set_cell_check(1, port_map::col_d2a, true);
    }

    zor_lb& page(int i) { return cfg.zorlb(i); }

    // Writes three neighbouring cells: location at first_col, channel at first_col+1, Ref at
    // first_col+2. Passing three empty strings clears a row again.
    void locate(int p, int row, int first_col, const std::string& loc, const std::string& chan,
                const std::string& ref) {
        page(p).set_cell(row, first_col, loc);
        page(p).set_cell(row, first_col + 1, chan);
        page(p).set_cell(row, first_col + 2, ref);
    }

    // Keeps only the text of each finding, so expectations compare whole sentences in the order
    // the check returns them.
    lines texts() {
        lines out;
        for (const auto& f : blocks::consistency_findings(cfg))
            out.push_back(f.text);
        return out;
    }

    configuration cfg;
};

// Each case fills row 0 of one page and then clears it, so no case sees another case's row. Worked
// examples: AES n is Ref 512+n for n from 1 to 16, so 513 is AES 1 and 529 lies past AES, on
// Protools HD-1 1. Madi Coax 7 is 599, so a row saying channel 8 with that Ref is one channel off.
TEST_F(Findings, RefsAgainstLocationAndChannelUnderThePortMap) {
    struct row_case {
        const char* what;
        int page;
        int first_col;
        const char* loc;
        const char* chan;
        const char* ref;
        const char* finding; ///< empty: consistent
    };
    // clang-format off
    const row_case cases[] = {
        {"the channel's reference", pg_main_out, col_location, "AES", "1", "513", ""},
        {"the example's row", pg_main_out, col_location, "Madi Coax", "8", "599",
         "Main Out row 1 Left: Ref 599 is Madi Coax 7, the row says Madi Coax 8"},
        {"a channel shown with the port's offset", pg_main_out, col_location, "Protools HD-2", "33", "561", ""},
        {"a channel the port does not have", pg_main_out, col_location, "AES", "17", "529",
         "Main Out row 1 Left: Ref 529 is Protools HD-1 1, the row says AES 17"},
        {"a location shown without a Ref", pg_main_out, col_location, "AES", "3", "",
         "Main Out row 1 Left: Ref is empty, so no port is sent, the row says AES 3"},
        {"a Ref outside 16 bits", pg_main_out, col_location, "AES", "1", "40000",
         "Main Out row 1 Left: Ref 40000 is sent as no port, the row says AES 1"},
        {"a Ref on no channel of the map", pg_main_out, col_location, "AES", "1", "5",
         "Main Out row 1 Left: Ref 5 is no channel of the port map, the row says AES 1"},
        {"an analogue mark on a digital port", pg_main_out, col_location, "AES", "1", "A:513",
         "Main Out row 1 Left: Ref A:513 is A:AES 1, the row says AES 1"},
        {"an analogue output with its mark", pg_cue_out, col_location, "A:Line DA", "1", "a:65", ""},
        {"an analogue output without it", pg_cue_out, col_location, "A:Line DA", "1", "65",
         "Cue Out row 1 Studio L/S O/P Left: Ref 65 is Line DA 1, the row says A:Line DA 1"},
        {"a name no port has says nothing", pg_meters, col_location, "Old Desk", "1", "700", ""},
        {"an input row", pg_main_in, col_location, "Madi Coax", "2", "594", ""},
        {"an input row a channel off", pg_talk_in, col_location, "Dante", "64", "975",
         "Talk In row 1 Internal Talkback I/P: Ref 975 is Dante 63, the row says Dante 64"},
        {"the pallet's In Ref", pg_pallet, col_pallet_in_location, "AES", "2", "514", ""},
        {"the pallet reads no analogue mark", pg_pallet, col_pallet_in_location, "AES", "2", "A:514",
         "I/P Pallet row 1: In Ref A:514 is sent as no port, the row says AES 2"},
        {"the pallet's In Ref a channel off", pg_pallet, col_pallet_in_location, "AES", "2", "515",
         "I/P Pallet row 1: In Ref 515 is AES 3, the row says AES 2"},
        {"an insert's input", pg_inserts, col_location, "AES", "4", "516", ""},
        {"an insert's send", pg_inserts, col_send_location, "AES", "4", "516", ""},
        {"an insert's send a channel off", pg_inserts, col_send_location, "AES", "4", "517",
         "inserts row 1 1: Out Ref 517 is AES 5, the row says AES 4"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        locate(c.page, 0, c.first_col, c.loc, c.chan, c.ref);
        // Runs the check once for the page, row and kind, while texts() runs it again for the
        // sentences. Both runs see the same configuration.
        const auto found = blocks::consistency_findings(cfg);
        // An empty finding string stands for a row that is consistent and gives no line at all.
        EXPECT_EQ(texts(), std::string(c.finding).empty() ? lines{} : lines{c.finding});
        if (!found.empty()) {
            EXPECT_EQ(found[0].page, c.page);
            EXPECT_EQ(found[0].row, 0);
            // Pallet rows and insert rows carry their own kinds, and every other page reports a
            // plain ref finding.
            const auto kind = c.page == pg_pallet    ? check_kind::pallet_ref
                              : c.page == pg_inserts ? check_kind::insert_ref
                                                     : check_kind::ref;
            EXPECT_EQ(found[0].kind, kind);
        }
        // Without this clear, the row left from this case could give findings or clashes that
        // would break the next case's exact match.
        locate(c.page, 0, c.first_col, "", "", "");
    }
}

// The meters page is padded to 13 rows so that row index 12 exists, one row past the 12 the I/O
// map carries. Pallet row index 130 is the 131st row, past the 128 the pallet block carries. Both
// Refs match their location, so the finding is only that they are never sent.
TEST_F(Findings, RefsOfRowsNoBlockCarries) {
    auto& meters = page(pg_meters);
    while (meters.row_count() < 13)
        meters.add_row("M" + std::to_string(meters.row_count()));
    locate(pg_meters, 12, col_location, "AES", "1", "513");
    page(pg_pallet).set_cell(130, col_pallet_chan_name, "left");
    page(pg_pallet).set_cell(130, col_pallet_in_ref, "529");
    EXPECT_EQ(texts(), (lines{"Meter's row 13 M12: Ref 513 is not sent: the I/O map carries rows 1 to 12",
                              "I/P Pallet row 131 left: In Ref 529 is not sent: the pallet block carries "
                              "rows 1 to 128"}));
}

TEST_F(Findings, TrimsTheTrimsBlockCannotCarry) {
    struct trim_case {
        const char* text;
        const char* finding;
    };
    // clang-format off
    const trim_case cases[] = {
        {"",     ""},
        {"0",    ""},
        {"14",   ""},
        {"254",  ""},
        {"300",  "Main Out row 2 L.rear: Trim dB 300 is sent as 44"},
        {"14.5", "Main Out row 2 L.rear: Trim dB 14.5 is sent as 14"},
        {"-1",   "Main Out row 2 L.rear: Trim dB -1 is sent as 255, which the unit takes for no trim"},
        {"255",  "Main Out row 2 L.rear: Trim dB 255 is sent as 255, which the unit takes for no trim"},
        {"loud", "Main Out row 2 L.rear: Trim dB loud is sent as 0"},
        // Past 32 bits the number is still cut to its low 8 bits.
        {"4294967340", "Main Out row 2 L.rear: Trim dB 4294967340 is sent as 44"},
        {"4294967295", "Main Out row 2 L.rear: Trim dB 4294967295 is sent as 255, which the unit takes for no trim"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Row 1 of Main Out is the row the finding sentences call "L.rear".
        page(pg_main_out).set_cell(1, col_trim, c.text);
        EXPECT_EQ(texts(), std::string(c.finding).empty() ? lines{} : lines{c.finding});
        // Only cases with a finding are checked against the block. An empty finding string has a
        // zero first byte.
        if (*c.finding) {
            // The byte named is the byte the block holds.
            const std::string block = blocks::gettrims(cfg);
            // The byte at offset 25 of the trims block is taken here as this row's trim. The
            // sentence must name that same byte, so the message and the data sent cannot drift
            // apart.
            EXPECT_NE(std::string(c.finding).find("sent as " +
                                                  std::to_string(static_cast<unsigned char>(block[25]))),
                      std::string::npos);
        }
    }
}

// Names run on from byte 21 in steps of 10 bytes: the 11th Guitars entry, Guitars20 on row 14,
// starts at byte 121. It gets only the bytes up to 127, which is 7 bytes. Guitars21 starts at 131,
// past the end. Guitars23 is the 17th entry, one more than the 16 the block carries.
TEST_F(Findings, PalletNamesTheUnitDoesNotGetWhole) {
    auto& pallet = page(pg_pallet);
    // An entry needs both a name and a format cell, set here to "1", to count as a pallet entry.
    auto entry = [&](int row, const std::string& name) {
        pallet.set_cell(row, col_pallet_name, name);
        pallet.set_cell(row, col_pallet_fmt, "1");
    };
    entry(0, "Vox1234");        // 7 characters: whole
    entry(1, "Overhead");       // 8
    entry(2, "Ga\xE2\x88\x82"); // a character without a Latin-1 byte
    // Fourteen more of 9 characters from byte 21 on, 10 bytes each: the one at byte 121 runs past the
    // 128 bytes, the next ones lie beyond, and the 17th entry is left out.
    for (int k = 0; k < 14; ++k)
        entry(3 + k, "Guitars" + std::to_string(10 + k));
    const lines found = texts();
    // ASSERT stops the test here, so found[0] and found[1] are never read from a shorter list.
    ASSERT_GE(found.size(), 4u);
    EXPECT_EQ(found[0],
              "I/P Pallet row 2 Overhead: name 'Overhead' has 8 characters, more than the 7 the unit shows");
    EXPECT_EQ(found[1], "I/P Pallet row 3 Ga\xE2\x88\x82: name 'Ga\xE2\x88\x82' has characters the pallet "
                        "block sends as '?'");
    const auto has = [&](const std::string& line) {
        return std::find(found.begin(), found.end(), line) != found.end();
    };
    EXPECT_TRUE(
        has("I/P Pallet row 14 Guitars20: name 'Guitars20' runs past the 128 bytes of the pallet block's "
            "names: the unit gets only its first 7 bytes"));
    EXPECT_TRUE(has("I/P Pallet row 15 Guitars21: name 'Guitars21' lies beyond the 128 bytes of the pallet "
                    "block's names: the unit never receives it"));
    EXPECT_TRUE(
        has("I/P Pallet row 17 Guitars23: entry 17 is left out: the pallet block carries 16 entries"));
    // A name of exactly 7 characters fits, so only names longer than 7 are reported.
    EXPECT_FALSE(
        has("I/P Pallet row 1 Vox1234: name 'Vox1234' has 7 characters, more than the 7 the unit shows"));
    // Every finding on this page must be a pallet_name finding, so no Ref, trim or A2D finding
    // appears in this setup.
    for (const auto& f : blocks::consistency_findings(cfg))
        EXPECT_EQ(f.kind, check_kind::pallet_name) << f.text;
}

// An insert cell reads "number: name". Insert 3 lives on row index 2 of the inserts page. A
// finding appears when the name in the cell differs from that page's name, when the insert has no
// Out Ref, or when its number is past 16.
TEST_F(Findings, InsertCellsAndA2dModules) {
    auto& main = page(pg_main_out);
    auto& inserts = page(pg_inserts);
    main.set_cell(2, col_insert, "3: Comp");
    EXPECT_EQ(
        texts(),
        lines{"Main Out row 3 Centre: Insert '3: Comp' sends insert 3, which the inserts page names '3'"});
    // Once the names match, the next missing piece is the insert's send, so the finding changes
    // rather than going away.
    inserts.set_cell(2, col_name, "Comp");
    EXPECT_EQ(texts(), lines{"Main Out row 3 Centre: Insert '3: Comp' sends insert 3, which has no Out Ref"});
    // AES 9 with Ref 521 is consistent, so the send gives no finding of its own and the list
    // empties.
    locate(pg_inserts, 2, col_send_location, "AES", "9", "521");
    EXPECT_EQ(texts(), lines{});
    // The name part is compared without its edge spaces; the number must be the insert's.
    struct insert_case {
        const char* cell;
        const char* name; ///< of insert 3
        bool finding;
    };
    // clang-format off
    const insert_case cases[] = {
        {"3: Comp",   "Comp",   false}, {"3:Comp",  "Comp", false}, {"3:  Comp ", " Comp", false},
        {"3: ",       "",       false}, {"3:",      "",     false}, {"3:",        "  ",    false},
        {"3: Comp 2", "Comp",   true},  {"3: comp", "Comp", true},  {"3",         "",      true},
        {"03: Comp",  "Comp",   true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        main.set_cell(2, col_insert, c.cell);
        inserts.set_cell(2, col_name, c.name);
        const auto found = texts();
        EXPECT_EQ(found.size(), c.finding ? 1u : 0u);
        if (c.finding && !found.empty()) {
            EXPECT_EQ(found[0], "Main Out row 3 Centre: Insert '" + std::string(c.cell) +
                                    "' sends insert 3, which the inserts page names '" + c.name + "'");
        }
    }
    // Restores the name, so the out-of-range case below meets only the number problem.
    inserts.set_cell(2, col_name, "Comp");

    // Insert 20 is past the 16 inserts the I/O map routes.
    main.set_cell(2, col_insert, "20: Far");
    EXPECT_EQ(texts(),
              lines{"Main Out row 3 Centre: Insert '20: Far' sends insert 20, which the I/O map does not "
                    "route (it carries inserts 1 to 16)"});
    main.set_cell(2, col_insert, "");

    // Rows 0 and 2 are checked. Only the later one, Module 3, is carried, so only row 0 is
    // reported. Row 2 itself gives no finding.
    cfg.ports().set_cell_check(0, port_map::col_a2d, true);
    cfg.ports().set_cell_check(2, port_map::col_a2d, true);
    const auto found = blocks::consistency_findings(cfg);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text,
              "Port map row 1 Module 1: A2D is checked, but the pallet block carries only the last A2D "
              "module, Module 3");
    // The A2D finding points at the port map page rather than at one of the zor_lb pages.
    EXPECT_EQ(found[0].page, blocks::port_map_page);
    EXPECT_EQ(found[0].kind, check_kind::a2d);
}

// Main Out row 1 and Cue Out row 1 both send Ref 513, which is a clash. Each row still matches its
// own location, so neither gives a ref finding. Clash lines come first. Findings follow in page
// order: Main Out, then Alt Out, then the port map.
TEST_F(Findings, TheCheckListsClashesFirstThenFindingsInPageOrder) {
    locate(pg_main_out, 0, col_location, "AES", "1", "513");
    locate(pg_cue_out, 0, col_location, "AES", "1", "513");
    page(pg_alt_out).set_cell(4, col_trim, "300");
    locate(pg_main_out, 3, col_location, "AES", "4", "517");
    cfg.ports().set_cell_check(0, port_map::col_a2d, true);
    cfg.ports().set_cell_check(1, port_map::col_a2d, true);

    const lines expected{
        "Main: Left and Cue Ouput's-Studio L/S O/P Left Connected to same Output",
        "Cue Ouput's: Studio L/S O/P Left and Main-Left Connected to same Output",
        "Main Out row 4 R.rear: Ref 517 is AES 5, the row says AES 4",
        "Alt Out row 5 Right: Trim dB 300 is sent as 44",
        "Port map row 1 Module 1: A2D is checked, but the pallet block carries only the last A2D "
        "module, Module 2"};
    lines got;
    std::vector<check_kind> kinds;
    const auto n = blocks::error_check(cfg, [&](const blocks::check_line& l) {
        got.push_back(l.text);
        kinds.push_back(l.kind);
    });
    EXPECT_EQ(got, expected);
    // The two clash lines are counted apart from the three findings, and total() is their sum.
    EXPECT_EQ(n.clashes, 2u);
    EXPECT_EQ(n.findings, 3u);
    EXPECT_EQ(kinds, (std::vector<check_kind>{check_kind::clash, check_kind::clash, check_kind::ref,
                                              check_kind::trim, check_kind::a2d}));

    // A limit gives the first lines and counts the rest; no sink only counts.
    got.clear();
    // With a limit of 3, the sink gets only the first three lines, but total() still counts all
    // five.
    EXPECT_EQ(blocks::error_check(
                  cfg, [&](const blocks::check_line& l) { got.push_back(l.text); }, 3)
                  .total(),
              5u);
    EXPECT_EQ(got, lines(expected.begin(), expected.begin() + 3));
    // A null sink still counts every line.
    EXPECT_EQ(blocks::error_check(cfg, nullptr).total(), 5u);

    // Each block's findings, for the question before it is sent.
    EXPECT_EQ(blocks::block_findings(cfg, blocks::data_block::io_map).size(), 1u);
    EXPECT_EQ(blocks::block_findings(cfg, blocks::data_block::trims).size(), 1u);
    EXPECT_EQ(blocks::block_findings(cfg, blocks::data_block::pallet).size(), 1u);
    EXPECT_TRUE(blocks::block_findings(cfg, blocks::data_block::names).empty());
}

// What the pages show survives a save and a load: no finding appears that the editor had not shown.
TEST_F(Findings, NoneAppearAfterSaveAndLoad) {
    auto& inserts = page(pg_inserts);
    // An insert without a name, as the insert pop-up offers it: "3: ".
    locate(pg_inserts, 2, col_send_location, "AES", "9", "521");
    // An empty insert name with the cell "3: " matches, since the trailing space is dropped before
    // comparing.
    inserts.set_cell(2, col_name, "");
    page(pg_main_out).set_cell(2, col_insert, "3: ");
    page(pg_alt_out).set_cell(0, col_insert, "3: ");
    // 254 is the largest trim sent as itself, so it gives no finding.
    page(pg_main_out).set_cell(4, col_trim, "254");
    cfg.lb_trim().set_cell(3, trim_listbox::trim_column, "0");
    // The loaded copy must also give no findings, and its starting point is this clean result.
    ASSERT_EQ(texts(), lines{});

    configuration loaded;
    loaded.ports().lay_defaults();
    files::read_setup_text(loaded, files::setup_text(cfg));
    // The trailing space of "3: " is not written back, yet "3:" still matches the empty name.
    EXPECT_EQ(loaded.zorlb(pg_main_out).cell(2, col_insert), "3:");
    EXPECT_EQ(loaded.lb_trim().cell(3, trim_listbox::trim_column), "0");
    EXPECT_TRUE(blocks::consistency_findings(loaded).empty());
    // Beyond giving no findings, the loaded setup must build the same trims block and the same
    // Orveldata5 block as the one that was saved.
    EXPECT_EQ(blocks::gettrims(loaded), blocks::gettrims(cfg));
    orvel::testing::fake_platform plat;
    EXPECT_EQ(blocks::Orveldata5(loaded, plat), blocks::Orveldata5(cfg, plat));
}

TEST(FindingsList, ListsEightThenSaysHowManyMore) {
    std::vector<blocks::check_line> findings;
    for (int i = 1; i <= 10; ++i)
        findings.push_back({check_kind::trim, 0, i, {}, "line " + std::to_string(i)});
    EXPECT_EQ(blocks::findings_list(findings),
              "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n"
              "and 2 more");
    // Exactly eight lines give no "and 0 more" suffix, and an empty list gives an empty string.
    findings.resize(8);
    EXPECT_EQ(blocks::findings_list(findings),
              "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8");
    EXPECT_EQ(blocks::findings_list({}), "");
}

} // namespace
} // namespace orvel
