// The front panel on the device-link window's second page: factory keys, presses and their status
// texts, the function pop-up, the two banks, Dim and Mute.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_link.h"
#include "recording_canvas.h"

using namespace orvel;
using orvel::testing::link_rig;
using orvel::testing::recording_canvas;

namespace {

// Fill of the keys switched to bank B, as fill_of reads it after a bank press.
const rgb teal{0, 128, 128};
// Off colour of every user key and the fill of keys in bank A.
const rgb blue_grey{36, 79, 110};

// Filled key tables; a second fill replaces the first, so one call is enough here.
key_tables filled() {
    key_tables t;
    t.fill();
    return t;
}

// Builds a link_rig per test with filled tables passed in, so the panel's keys get their names
// when the window is created.
class FrontPanel : public ::testing::Test {
protected:
    // The start-up fills the tables before any window exists.
    FrontPanel()
        : rig(std::make_unique<link_rig>(link_settings{}, std::vector<link::ipv4_interface>{}, filled())) {}

    // User key i of the front panel.
    orvelkey& key(int i) { return rig->w.panel.ukey(i); }
    // false means a left-button press; a right click passes true and opens the function pop-up.
    void press(int i) { key(i).Event_MouseDown(false); }
    void release(int i) { key(i).Event_MouseUp(5, 5); }
    // Text of the Lkbd label, where presses and releases report their event and function.
    const std::string& status() { return rig->w.panel.Lkbd.text(); }

    std::unique_ptr<link_rig> rig;
};

// Draws the key on a recording canvas and takes the colour of the first recorded call as its fill;
// at() throws if nothing was drawn.
rgb fill_of(const qzkey& k) {
    recording_canvas g;
    k.redraw(g);
    return g.calls.at(0).color;
}

} // namespace

// Sizes and entries are checked against the names exactly as written, including spellings such as
// "Cal=B" and "U.Bank" next to "U-Bank".
TEST(KeyTables, HoldTheUnitsNamesAsWritten) {
    key_tables t;
    t.fill();
    t.fill(); // a second fill replaces, never appends
    ASSERT_EQ(t.kknob.size(), 9u);
    ASSERT_EQ(t.kpage.size(), 8u);
    ASSERT_EQ(t.kuser.size(), 42u);
    EXPECT_EQ(t.kknob[2], "Cal-A");
    EXPECT_EQ(t.kknob[3], "Cal=B");
    EXPECT_EQ(t.kknob[5], "U-Bank");
    EXPECT_EQ(t.kpage[4], "Spk Solo");
    EXPECT_EQ(t.kpage[7], "Sel. Page");
    EXPECT_EQ(t.kuser[8], "Spk.Solo");
    EXPECT_EQ(t.kuser[25], "Cal A");
    EXPECT_EQ(t.kuser[27], "U.Bank");
    EXPECT_EQ(t.kuser[33], "Meter Cues");
    EXPECT_EQ(t.kuser[41], "Insert");
}

// After creation Tag and tag2 hold the same factory function, and the caption is that entry of the
// key's own table.
TEST_F(FrontPanel, KeysCarryTheirFactoryFunctionsAfterCreation) {
    // clang-format off
    const struct { int key; int tag; const char* caption; } cases[] = {
        {0, 27, "U.Bank"},  {1, 29, "Stereo"},   {2, 24, "Listen 2"}, {3, 5, "I/P Sel"},
        {4, 18, "Mini L/S"}, {5, 28, "Mono"},    {6, 25, "Cal A"},    {7, 19, "T/B 1"},
        {8, 7, "Speaker"},  {9, 9, "Spk.Mute"},  {10, 12, "GPO-3"},   {11, 2, "S.L/S"},
        {12, 1, "Cues Pg"}, {13, 0, "Mute"},     {14, 5, "Spk Mute"}, {15, 4, "Spk Solo"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(key(c.key).Tag, c.tag);
        EXPECT_EQ(key(c.key).tag2, c.tag);
        EXPECT_EQ(key(c.key).caption, c.caption);
        EXPECT_EQ(key(c.key).textsize, 19);
        EXPECT_EQ(key(c.key).offcolor, blue_grey);
        EXPECT_EQ(key(c.key).litcolor, (rgb{128, 255, 128}));
    }
    auto& w = rig->w;
    EXPECT_EQ(w.panel.kdim.caption, "Dim");
    EXPECT_EQ(w.panel.kmute.caption, "Mute");
    EXPECT_EQ(w.panel.kdim.litcolor, (rgb{255, 0, 0}));
    EXPECT_EQ(w.panel.kmute.litcolor, (rgb{255, 0, 0}));
    EXPECT_EQ(w.panel.ind1(5).caption, "Caption");
    EXPECT_EQ(w.panel.ind1(0).textsize, 17);
    EXPECT_EQ(w.panel.kin(0).caption, "Caption");
    EXPECT_EQ(w.panel.Rectangle1.fill(), (link::colour{127, 127, 127}));
    // Key 13 is at left 264, top 592.
    EXPECT_EQ((std::vector<int>{key(13).left, key(13).top}), (std::vector<int>{264, 592}));
    EXPECT_EQ(
        (std::vector<int>{w.panel.qzmeters1.left, w.panel.qzmeters1.width(), w.panel.qzmeters1.height()}),
        (std::vector<int>{619, 94, 750}));
    EXPECT_EQ(w.panel.qzmeters1.meterstr.size(), 22u);
    EXPECT_FALSE(w.panel.pu.visible());
    EXPECT_EQ(w.panel.Lkbd.text(), "");
}

// A press reports the down text and flips the light; a release only reports the up text, so the
// second press turns the light off.
TEST_F(FrontPanel, PressAndReleaseNameTheEventAndFunction) {
    // clang-format off
    const struct { int key; const char* down; const char* up; } cases[] = {
        {3,  "UKey Dwn 5",  "UKey Up 5"},
        {13, "knob down 0", "knob up 0"},
        {14, "Pkey down 5", " PKey up 5"},
        {0,  "UKey Dwn 27", "UKey Up 27"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        press(c.key);
        EXPECT_EQ(status(), c.down);
        EXPECT_TRUE(key(c.key).lit);
        release(c.key);
        EXPECT_EQ(status(), c.up);
        EXPECT_TRUE(key(c.key).lit); // the light stays as the press left it
        press(c.key);
        EXPECT_FALSE(key(c.key).lit);
        release(c.key);
    }
}

// A right click opens the pop-up with the table of the key clicked and preselects its current
// function; choosing an entry sets the key's function and caption and closes the pop-up.
TEST_F(FrontPanel, RightClickOffersTheKeysOwnTable) {
    auto& w = rig->w;
    int popups = 0;
    w.panel.pu_open.connect([&] { ++popups; });
    key(12).Event_MouseDown(true);
    key(12).Event_MouseUp(5, 5);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(w.panel.pu.visible());
    const key_tables& tables = w.panel.key_functions();
    EXPECT_EQ(w.panel.pu.rows(), tables.kpage);
    EXPECT_EQ(w.panel.pu.text(), "Cues Pg");
    EXPECT_EQ(w.panel.kindex(), 12);
    // The pop-up's position is checked as left 34 and top 592 + 45.
    EXPECT_EQ((std::vector<int>{w.panel.pu_left(), w.panel.pu_top()}), (std::vector<int>{34, 592 + 45}));
    // A right click neither lights the key nor raises a down or up event.
    EXPECT_FALSE(key(12).lit);
    EXPECT_EQ(status(), "");

    w.panel.pu_choose(7);
    EXPECT_FALSE(w.panel.pu.visible());
    EXPECT_EQ(key(12).caption, "Sel. Page");
    press(12);
    EXPECT_EQ(status(), "Pkey down 7");

    // Each key offers its own table; choosing the selected entry again still closes the pop-up.
    key(13).Event_MouseDown(true);
    EXPECT_EQ(w.panel.pu.rows(), tables.kknob);
    EXPECT_EQ(w.panel.pu.list_index(), 0);
    key(4).Event_MouseDown(true);
    EXPECT_EQ(w.panel.pu.rows(), tables.kuser);
    EXPECT_EQ(w.panel.pu.list_index(), 18);
    EXPECT_EQ(key(12).Tag, 7); // refilling the pop-up changed no other key
    EXPECT_EQ(key(13).Tag, 0);
    w.panel.pu_choose(18);
    EXPECT_FALSE(w.panel.pu.visible());
    EXPECT_EQ(key(4).Tag, 18);
}

// A bank press switches only keys below bank_keys; their fill turns teal, while the remaining keys
// stay blue-grey.
TEST_F(FrontPanel, BankSwitchesTheFirstEightKeysOnly) {
    auto& w = rig->w;
    w.panel.kbank.push();
    EXPECT_TRUE(w.panel.bank());
    for (int i = 0; i < ukey_count; ++i) {
        SCOPED_TRACE(i);
        const bool switched = i < bank_keys;
        EXPECT_EQ(key(i).bank, switched);
        EXPECT_EQ(fill_of(key(i)), switched ? teal : blue_grey);
        // Bank B starts with the factory functions.
        EXPECT_EQ(key(i).caption, key(i).table()[static_cast<std::size_t>(factory_function(i))]);
    }
    w.panel.kbank.push();
    EXPECT_FALSE(w.panel.bank());
    for (int i = 0; i < bank_keys; ++i) {
        EXPECT_FALSE(key(i).bank);
        EXPECT_EQ(fill_of(key(i)), blue_grey);
    }
}

// In bank B the pop-up works on Tag, the bank-A function: choosing 5 changes Tag but not the
// caption, which bank B takes from tag2.
TEST_F(FrontPanel, PopupInBankBSetsBankAFunction) {
    auto& w = rig->w;
    w.panel.kbank.push();
    key(2).Event_MouseDown(true);
    EXPECT_EQ(w.panel.pu.list_index(), 24); // the bank-A function, also in bank B
    w.panel.pu_choose(5);
    EXPECT_EQ(key(2).Tag, 5);
    EXPECT_EQ(key(2).caption, "Listen 2"); // bank B still shows tag2
    press(2);
    EXPECT_EQ(status(), "UKey Dwn 24");

    // settag2 renames the key only while bank B is shown; back in bank A the caption follows Tag.
    key(2).settag2(1);
    EXPECT_EQ(key(2).caption, "H/P");
    w.panel.kbank.push();
    EXPECT_EQ(key(2).caption, "I/P Sel");
    key(2).settag2(3); // bank A shown: no caption change
    EXPECT_EQ(key(2).caption, "I/P Sel");
    press(2);
    EXPECT_EQ(status(), "UKey Dwn 5");
}

// Dim and Mute change only on release: a press leaves them unlit, and each release toggles them,
// lit in red.
TEST_F(FrontPanel, DimAndMuteToggleOnRelease) {
    for (qzkey* k : {&rig->w.panel.kdim, &rig->w.panel.kmute}) {
        SCOPED_TRACE(k->name());
        k->Event_MouseDown(false);
        EXPECT_FALSE(k->lit);
        k->Event_MouseUp(1, 1);
        EXPECT_TRUE(k->lit);
        EXPECT_EQ(fill_of(*k), (rgb{255, 0, 0}));
        k->Event_MouseDown(false);
        k->Event_MouseUp(1, 1);
        EXPECT_FALSE(k->lit);
    }
}

// Without tables the key still gets factory function 27, but it has no caption and its pop-up has
// no rows.
TEST(FrontPanelHeadless, EmptyTablesLeaveKeysWithoutNames) {
    link_rig rig; // no tables given, as in orvelctl
    EXPECT_EQ(rig.w.panel.ukey(0).Tag, 27);
    EXPECT_EQ(rig.w.panel.ukey(0).caption, "");
    rig.w.panel.ukey(0).Event_MouseDown(true);
    EXPECT_EQ(rig.w.panel.pu.row_count(), 0);
}
