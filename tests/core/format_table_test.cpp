/*
 * Tests the format keys of the main window's formats panel, each on a fresh main_window built over
 * a fake_platform. kformat_action(n) writes format n's twelve slots into rows 0..11 of the speaker
 * page shown: the long name in column 0, the short name in column 5 and "Sum " plus it in column
 * 6. It also records n in the page's format field and fills the sformat and smformat lists. The
 * tests then follow what other tabs, short pages, the parameter page, the bass management key and
 * the input pages do with those names.
 */
#include <array>

#include <gtest/gtest.h>

#include "base/subr.h"
#include "formats/surround_formats.h"
#include "link/orvel_window.h"
#include "app/main_window.h"

#include "fake_platform.h"

using namespace orvel;

namespace {

// One slot of a format: name is expected in column 0 and in sformat, meter in column 5, in
// smformat and after "Sum " in column 6.
struct slot {
    const char* name;
    const char* meter;
};

// format is the index passed to kformat_action; slots are the expected rows 0..11 in order.
struct format_case {
    int format;
    std::array<slot, 12> slots;
};

// An unused slot: the test expects empty cells and list entries, and column 6 holding "Sum "
// alone.
constexpr slot no{"", ""};

// Every format's twelve slots: long name / short name, as written into rows 0..11 of a speaker page.
// clang-format off
const format_case format_cases[] = {
    {0,  {{{"Left", "L"}, no, no, no, {"Right", "R"}, no, no, no, no, no, no, no}}},
    {1,  {{{"Left", "L"}, no, {"Centre", "C"}, no, {"Right", "R"}, {"Surround", "S"}, no, no, no, no, no, no}}},
    {2,  {{{"Left", "L"}, no, {"Centre", "C"}, no, {"Right", "R"}, {"Ls", "Ls"}, {"Rs", "Rs"}, {"LFE", "LFE"},
           no, no, no, no}}},
    {3,  {{{"Left", "L"}, {"Left Back", "Lb"}, {"Centre", "C"}, {"Right Back", "Rb"}, {"Right", "R"}, {"Ls", "Ls"},
           {"Rs", "Rs"}, {"LFE", "LFE"}, no, no, no, no}}},
    {4,  {{{"Left", "L"}, {"Lft Ctr", "Lc"}, {"Centre", "C"}, {"Rgt Ctr", "Rc"}, {"Right", "R"}, {"Ls", "Ls"},
           {"Rs", "Rs"}, {"LFE", "LFE"}, no, no, no, no}}},
    {5,  {{{"Left", "L"}, no, {"Centre", "C"}, no, {"Right", "R"}, {"Ls", "Ls"}, {"Rs", "Rs"}, {"LFE", "LFE"},
           {"L top", "Lt"}, {"R top", "Rt"}, no, no}}},
    {6,  {{{"Left", "L"}, no, {"Centre", "C"}, no, {"Right", "R"}, {"Ls", "Ls"}, {"Rs", "Rs"}, {"LFE", "LFE"},
           {"L top F", "Ltf"}, {"R top f", "Rtf"}, {"L top B", "Ltb"}, {"R top B", "Rtb"}}}},
    {7,  {{{"Left", "L"}, {"Left Back", "Lb"}, {"Centre", "C"}, {"Right Back", "Rb"}, {"Right", "R"}, {"Ls", "Ls"},
           {"Rs", "Rs"}, {"LFE", "LFE"}, {"L top", "Lt"}, {"R top", "Rt"}, no, no}}},
    {8,  {{{"Left", "L"}, {"Left Back", "Lb"}, {"Centre", "C"}, {"Right Back", "Rb"}, {"Right", "R"}, {"Ls", "Ls"},
           {"Rs", "Rs"}, {"LFE", "LFE"}, {"L top F", "Ltf"}, {"R top f", "Rtf"}, {"L top B", "Ltb"},
           {"R top B", "Rtb"}}}},
    {9,  {{{"Left", "L"}, {"Left Back", "Lb"}, {"Centre", "C"}, {"Right Back", "Rb"}, {"Right", "R"}, {"Ls", "Ls"},
           {"Rs", "Rs"}, {"LFE", "LFE"}, {"L top", "Lt"}, {"R top", "Rt"}, {"Lwide", "Lw"}, {"Rwide", "Rw"}}}},
    {10, {{{"Left", "L"}, no, {"Centre", "C"}, no, {"Right", "R"}, {"Ls", "Ls"}, {"Rs", "Rs"}, {"Bass M.", "LFE"},
           {"Top", "Top"}, no, no, no}}},
    {11, {{{"Left", "L"}, {"Left Back", "Lb"}, {"Centre", "C"}, {"Right Back", "Rb"}, {"Right", "R"}, {"Ls", "Ls"},
           {"Rs", "Rs"}, {"Sub 1", "Sub 1"}, {"Sub 2", "Sub 2"}, no, no, no}}},
};

// Expected caption of kformat[i], indexed by key number.
const char* const captions[] = {
    "Stereo", "LCRS", "5.1", "7.1", "SDDS", "5.1.2", "5.1.4", "7.1.2", "7.1.4", "9.1.2", "Imax", "7.2"};
// clang-format on

class FormatKeys : public ::testing::Test {
protected:
    // plat is declared before w because w is constructed from it and members are initialised in
    // declaration order.
    orvel::testing::fake_platform plat;
    main_window w{plat};
};

} // namespace

TEST_F(FormatKeys, EveryFormatNamesTheTwelveSlots) {
    for (const auto& c : format_cases) {
        SCOPED_TRACE(c.format);
        // No tab is changed here, so the formats go to the main output page, the one these checks
        // read.
        auto& page = w.zorlb(pg_main_out);
        // Reset to -1 so that the next check proves the action set the format and did not just
        // find it there.
        page.format = -1;
        w.formats.kformat_action(c.format);
        EXPECT_EQ(page.format, c.format);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const auto& s = c.slots[static_cast<std::size_t>(i)];
            EXPECT_EQ(page.cell(i, 0), s.name);
            EXPECT_EQ(page.cell(i, 5), s.meter);
            EXPECT_EQ(page.cell(i, 6), std::string("Sum ") + s.meter);
            EXPECT_EQ(w.formats.sformat().at(static_cast<std::size_t>(i)), s.name);
            EXPECT_EQ(w.formats.smformat().at(static_cast<std::size_t>(i)), s.meter);
        }
        // The lists hold 17 entries: the twelve slots, then five that every format leaves empty.
        ASSERT_EQ(w.formats.sformat().size(), 17u);
        for (std::size_t i = 12; i < 17; ++i)
            EXPECT_EQ(w.formats.sformat()[i], "");
        // Row 12 keeps the text the page already held there.
        EXPECT_EQ(page.cell(12, 0), "x1"); // rows past the slots are not touched
    }
}

TEST_F(FormatKeys, CaptionsPositionsAndHelp) {
    // Gives a reference to key i of kformat, so that the layout checks below compare the real
    // keys.
    auto key = [this](int i) -> const qzkey& { return w.formats.kformat[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(key(i).caption, captions[i]);
        EXPECT_EQ(key(i).help, "Set Track Names");
        // Two rows of six: a key shares its column's left edge and its row's top edge.
        EXPECT_EQ(key(i).left, key(i % 6).left);
        // Key 8 is in row 8 / 6 * 6 = 6, so its top equals key 6's, the first key of the second
        // row.
        EXPECT_EQ(key(i).top, key(i / 6 * 6).top);
        if (i % 6 > 0) {
            // Keys in one row do not overlap: each starts at or after the right edge of the key
            // before it.
            EXPECT_GE(key(i).left, key(i - 1).left + key(i - 1).width());
        }
    }
    // The second row starts at or below the bottom of the first.
    EXPECT_GE(key(6).top, key(0).top + key(0).height());
    for (int bad : {-1, 11, 12, 99})
        EXPECT_STREQ(formats::format_caption(bad), "7.2");
    EXPECT_EQ(w.formats.kbassm.caption, "Bass M.");
    EXPECT_EQ(w.formats.kbassm.help, "Enable Surround Bass Management");
}

// A left-button press and release on key 2 runs the same handler as kformat_action(2).
TEST_F(FormatKeys, KeyPressRunsTheHandler) {
    w.formats.kformat[2].Event_MouseDown(false);
    w.formats.kformat[2].Event_MouseUp(1, 1);
    EXPECT_EQ(w.zorlb(pg_main_out).format, 2);
    EXPECT_TRUE(w.formats.kformat[2].lit);
    EXPECT_EQ(w.zorlb(pg_main_out).cell(7, 0), "LFE");
}

// Picking the format the page already has again leaves names typed into it with Putname and
// Putmname as they are.
TEST_F(FormatKeys, SameFormatAgainKeepsTypedNames) {
    auto& page = w.zorlb(pg_main_out);
    w.formats.kformat_action(2);
    page.Putname("Front L", 0);
    page.Putmname("FL", 0);
    w.formats.kformat_action(2);
    EXPECT_EQ(page.cell(0, 0), "Front L");
    EXPECT_EQ(page.cell(0, 5), "FL");
}

// On the mini tab only the mini page is written; the main output page keeps its layout name and a
// format of -1.
TEST_F(FormatKeys, WritesOnlyTheCurrentSpeakerPage) {
    w.TabPanel1_Change(pg_mini);
    w.formats.kformat_action(6);
    auto& mini = w.zorlb(pg_mini);
    EXPECT_EQ(mini.format, 6);
    EXPECT_EQ(mini.cell(11, 0), "R top B");
    EXPECT_EQ(mini.cell(11, 6), "Sum Rtb");
    EXPECT_EQ(w.zorlb(pg_main_out).cell(8, 0), "L Top F"); // layout name, untouched
    EXPECT_EQ(w.zorlb(pg_main_out).format, -1);
}

// The page is cut to five rows; format 8 has twelve slots, yet writing stops at row 4 and adds no
// rows.
TEST_F(FormatKeys, ShortPageStopsAtItsLastRow) {
    auto& page = w.zorlb(pg_main_out);
    while (page.row_count() > 5)
        page.remove_row(page.last_index());
    w.formats.kformat_action(8);
    EXPECT_EQ(page.row_count(), 5);
    EXPECT_EQ(page.cell(4, 0), "Right");
}

// On the cue output tab the format is recorded and the lists are filled, but the page's cells are
// left unchanged.
TEST_F(FormatKeys, OtherTabsFillTheListsOnly) {
    w.TabPanel1_Change(pg_cue_out);
    auto before = w.zorlb(pg_cue_out).cell(0, 0);
    w.formats.kformat_action(1);
    EXPECT_EQ(w.zorlb(pg_cue_out).format, 1);
    EXPECT_EQ(w.zorlb(pg_cue_out).cell(0, 0), before);
    EXPECT_EQ(w.formats.sformat().at(5), "Surround");

    w.TabPanel1_Change(subr::t_trim);
    // Format 3 would put "Left Back" in slot 1, so the empty entry shows the lists were not
    // filled.
    w.formats.kformat_action(3); // no page on "Trims": nothing happens
    EXPECT_EQ(w.formats.sformat().at(1), "");
}

// The lit key shows the format of the page on screen: alt output has none yet, main output has 3.
TEST_F(FormatKeys, LitKeyFollowsThePage) {
    w.formats.kformat_action(3);
    w.TabPanel1_Change(pg_alt_out);
    for (const auto& k : w.formats.kformat)
        EXPECT_FALSE(k.lit);
    w.TabPanel1_Change(pg_main_out);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(w.formats.kformat[static_cast<std::size_t>(i)].lit, i == 3);

    // An index no key shows leaves every key unlit after Updformat.
    w.zorlb(pg_main_out).format = 42; // an index from a file that no key shows
    w.formats.Updformat();
    for (const auto& k : w.formats.kformat)
        EXPECT_FALSE(k.lit);
}

TEST_F(FormatKeys, UpdformatHidesTheLinkWindow) {
    w.link_window().window.show();
    w.formats.Updformat();
    EXPECT_FALSE(w.link_window().window.visible());
}

// On the parameter tab the names are written first and the gains are then laid over them.
TEST_F(FormatKeys, ParamTabLaysTheGainsAgain) {
    w.TabPanel1_Change(pg_param);
    auto& param = w.zorlb(pg_param);
    param.set_cell(3, 9, "-5.0");
    w.formats.kformat_action(2);
    EXPECT_EQ(param.format, 2);
    EXPECT_EQ(param.cell(2, 0), "Centre");
    EXPECT_EQ(param.cell(3, 9), "");
    EXPECT_EQ(param.cell(2, 1), "-2.0");
    // Column 6 of row 2 is written twice: first "Sum C" by the names step, then the gain "0.0",
    // which is what remains.
    EXPECT_EQ(param.cell(2, 6), "0.0"); // gain, not the "Sum C" the names step wrote there
    EXPECT_EQ(param.cell(5, 5), "");
}

// With only seven rows on the parameter page, columns 5 and 6 end up empty in every row.
TEST_F(FormatKeys, ShortParamPageGetsNoNamesInItsGainColumns) {
    w.TabPanel1_Change(pg_param);
    auto& param = w.zorlb(pg_param);
    while (param.row_count() > 7)
        param.remove_row(param.last_index());
    w.formats.kformat_action(2);
    EXPECT_EQ(param.cell(2, 0), "Centre");
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(param.cell(r, 5), "") << r;
        EXPECT_EQ(param.cell(r, 6), "") << r;
    }
}

// The bass management key sets the fbassm mark and rewrites rows 10 and 11 on all three speaker
// pages at once.
TEST_F(FormatKeys, BassManagementKeyTogglesTheThreeSpeakerPages) {
    w.formats.kbassm.Event_MouseUp(1, 1);
    EXPECT_TRUE(w.formats.kbassm.lit);
    for (int p : {pg_main_out, pg_alt_out, pg_mini}) {
        EXPECT_TRUE(w.zorlb(p).marks().fbassm);
        EXPECT_EQ(w.zorlb(p).cell(10, 0), "Lbm");
    }
    w.formats.kbassm_action();
    EXPECT_FALSE(w.formats.kbassm.lit);
    for (int p : {pg_main_out, pg_alt_out, pg_mini})
        EXPECT_EQ(w.zorlb(p).cell(11, 0), "Spare");

    w.formats.kbassm_action();
    // Format 0 has no slot at row 10, so the row gets an empty name and "Sum " in column 6.
    w.formats.kformat_action(0); // a later format rewrites the bass rows like any other slot
    EXPECT_EQ(w.zorlb(pg_main_out).cell(10, 0), "");
    EXPECT_EQ(w.zorlb(pg_main_out).cell(10, 6), "Sum ");
}

// The main input page takes its names from main output, or from alt output while cbalt is set;
// rows past the twelve slots, such as 20, are copied too.
TEST_F(FormatKeys, InputPagesTakeNamesFromMainOrAlt) {
    w.formats.kformat_action(2);
    w.TabPanel1_Change(pg_alt_out);
    w.formats.kformat_action(0);
    w.zorlb(pg_alt_out).Putname("alt 20", 20);

    w.TabPanel1_Change(pg_main_in);
    auto& in = w.zorlb(pg_main_in);
    EXPECT_EQ(in.cell(5, 0), "Ls");
    EXPECT_EQ(in.cell(5, 5), "Ls");
    // Main output's row 20 still has its layout name, so that is what the input page shows.
    EXPECT_EQ(in.cell(20, 0), "x9");

    w.formats.cbalt.set_value(true);
    // Alt output has format 0, so row 5 is empty there and row 4 holds "R".
    EXPECT_EQ(in.cell(5, 0), "");
    EXPECT_EQ(in.cell(4, 5), "R");
    EXPECT_EQ(in.cell(20, 0), "alt 20");

    w.formats.cbalt.set_value(false);
    EXPECT_EQ(in.cell(5, 0), "Ls");

    w.TabPanel1_Change(pg_alt_in);
    w.TabPanel1_Change(pg_cue_in);
    // Only main input is shown to change with cbalt; on the alt input and cue input tabs nothing
    // is copied.
    w.formats.cbalt.set_value(true); // on any other tab nothing is copied
    EXPECT_EQ(w.zorlb(pg_alt_in).cell(5, 0), "Ls");
}

// Updmeter copies only the rows that main output has, here 0..9, and leaves row 30 of main input
// as it was.
TEST_F(FormatKeys, InputNamesFromAShortSourceStopAtItsEnd) {
    auto& main_out = w.zorlb(pg_main_out);
    while (main_out.row_count() > 10)
        main_out.remove_row(main_out.last_index());
    w.zorlb(pg_main_in).Putname("kept", 30);
    w.formats.Updmeter(pg_main_in);
    EXPECT_EQ(w.zorlb(pg_main_in).cell(9, 0), main_out.cell(9, 0));
    EXPECT_EQ(w.zorlb(pg_main_in).cell(30, 0), "kept");
}
