/*
 * Tests the port-name table of the module-names window, reached through a main_window built on a
 * fake platform. Each test gets a fresh fixture whose window has been opened, so it starts from
 * the default 15-row table. The tests cover the default rows and their reference bases, the bounds
 * Check_ref keeps, and how Update copies names into the input and output destination pop-ups. They
 * also cover the exclusive A2D box, the D2A boxes, Clear and Hide, and the refusal of typed edits,
 * whose messages land in the fake platform's message list.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/wm_names.h"

#include "fake_platform.h"

using namespace orvel;

namespace {

// Members initialise in declaration order: plat before w, w before names, names before map. Moving
// a line would bind a reference to an object not yet built.
class PortMap : public ::testing::Test {
protected:
    orvel::testing::fake_platform plat;
    main_window w{plat};
    WM_names& names = w.names_window();
    port_map& map = names.lb_names;

    // The tests read the table right after Open; DefaultTable also expects the window to stay
    // hidden after it.
    void SetUp() override { names.Open(); }
};

} // namespace

// Bases are cumulative. Modules take 64 references each, so Module 8 starts at 7 × 64 = 448 and
// AES at 512. Each later port starts at the previous base plus the previous channel count: 512 +
// 16 = 528, + 32 = 560, + 32 = 592, + 64 = 656, + 128 = 784, + 128 = 912. Only Protools HD-2
// carries an offset.
TEST_F(PortMap, DefaultTable) {
    struct row_case {
        int row;
        const char* port;
        const char* channels;
        const char* offset;
        int base;
    };
    // clang-format off
    const row_case rows[] = {
        {0, "Module 1", "", "", 0},                {7, "Module 8", "", "", 448},
        {8, "AES", "16", "", 512},                 {9, "Protools HD-1", "32", "", 528},
        {10, "Protools HD-2", "32", "32", 560},    {11, "Madi Coax", "64", "", 592},
        {12, "Madi 2/Hotlink1", "128", "", 656},   {13, "Madi 3/Hotlink2", "128", "", 784},
        {14, "Dante", "64", "", 912},
    };
    // clang-format on
    ASSERT_EQ(map.row_count(), 15);
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(map.cell(c.row, port_map::col_port), c.port);
        EXPECT_EQ(map.cell(c.row, port_map::col_channels), c.channels);
        EXPECT_EQ(map.cell(c.row, port_map::col_offset), c.offset);
        EXPECT_EQ(map.cell(c.row, port_map::col_in_name), "");
        EXPECT_EQ(port_map::base(c.row), c.base);
    }
    // Only module rows offer the D2A and A2D check boxes; port rows and other columns are plain
    // cells.
    EXPECT_EQ(map.cell_type_at(7, port_map::col_d2a), cell_type::check_box);
    EXPECT_EQ(map.cell_type_at(7, port_map::col_a2d), cell_type::check_box);
    EXPECT_EQ(map.cell_type_at(8, port_map::col_a2d), cell_type::normal);
    EXPECT_EQ(map.cell_type_at(0, port_map::col_channels), cell_type::normal);
    EXPECT_EQ(names.window.title(), "Set Module Names");
    EXPECT_FALSE(names.window.visible());
}

// A reference is base(port) + channel while the channel is within that row's channel count, else
// -1. For example, port 8, channel 16 gives 512 + 16 = 528, and channel 17 passes AES's 16 and
// gives -1. Module 1's count is read from its text: empty or "abc" allows none, "4x" allows 4 and
// "7.9" allows 7, and the cases expect "-1" to allow 8.
TEST_F(PortMap, CheckRef) {
    struct ref_case {
        const char* module1_channels; // "Channels" of "Module 1"
        int port;
        int channel;
        int ref;
    };
    // clang-format off
    const ref_case cases[] = {
        {"", 8, 1, 513},   {"", 8, 16, 528},  {"", 8, 17, -1},  {"", 14, 64, 976},
        {"", 0, 1, -1},    {"8", 0, 8, 8},    {"8", 0, 9, -1},  {"8", 1, 1, -1},
        {"abc", 0, 1, -1}, {"4x", 0, 4, 4},   {"-1", 0, 8, 8},  {"-1", 0, 9, -1},
        // Only the upper bound is tested; the callers judge a channel below 1.
        {"", 8, 0, 512},   {"", 8, -1, 511},  {"", 0, 0, 0},    {"7.9", 0, 7, 7},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.module1_channels << " " << c.port << " " << c.channel);
        // Only Module 1's count changes between cases; every other row keeps its default.
        map.set_cell(0, port_map::col_channels, c.module1_channels);
        EXPECT_EQ(w.Check_ref(c.port, c.channel), c.ref);
    }
    // set_cell stores this count without the checks lb_names_Edit applies.
    map.set_cell(1, port_map::col_channels, "99999999999");
    // Module 2's base of 64 plus 2147483583 reaches 2147483647, the largest 32-bit value. One
    // channel more yields -1 instead of wrapping.
    EXPECT_EQ(w.Check_ref(1, 2147483583LL), 2147483647);
    EXPECT_EQ(w.Check_ref(1, 2147483648LL), -1); // no reference past the 32-bit range
    // A port outside rows 0 to 14 throws instead of returning -1, and so does set_cell on row 15.
    EXPECT_THROW(w.Check_ref(-1, 1), std::out_of_range);
    EXPECT_THROW(w.Check_ref(15, 1), std::out_of_range);
    EXPECT_THROW(map.set_cell(15, 1, "x"), std::out_of_range);
}

// Names set in the table stay there until BevelButton1 (Update) is pushed. The push hides the
// window, refills both pop-ups with 15 rows, and clears both selections to -1. A row without a
// name shows its port name.
TEST_F(PortMap, DestinationPopupsFollowTheTableOnUpdate) {
    map.set_cell(2, port_map::col_in_name, "Desk");
    map.set_cell(2, port_map::col_out_name, "Amps");
    EXPECT_EQ(w.in_dest.row(2), "Module 3"); // edits reach the pop-ups only through "Update"
    names.window.show();
    w.out_dest.set_list_index(8);
    names.BevelButton1.push();
    EXPECT_FALSE(names.window.visible());
    ASSERT_EQ(w.in_dest.row_count(), 15);
    ASSERT_EQ(w.out_dest.row_count(), 15);
    EXPECT_EQ(w.in_dest.row(2), "Desk");
    EXPECT_EQ(w.out_dest.row(2), "Amps");
    EXPECT_EQ(w.in_dest.row(3), "Module 4");
    EXPECT_EQ(w.out_dest.row(14), "Dante");
    EXPECT_EQ(w.out_dest.list_index(), -1);
    EXPECT_EQ(w.in_dest.list_index(), -1);
}

// Only one row may hold A2D: checking row 2 clears row 0. Checking writes "Alg I/P", "N/A" and a
// count of 8, and last_a2d_row follows the checked row.
TEST_F(PortMap, A2DIsExclusiveAndNamesTheModule) {
    names.lb_names_Click(0, port_map::col_a2d);
    EXPECT_TRUE(map.cell_check(0, port_map::col_a2d));
    names.lb_names_Click(2, port_map::col_a2d);
    EXPECT_FALSE(map.cell_check(0, port_map::col_a2d));
    EXPECT_TRUE(map.cell_check(2, port_map::col_a2d));
    EXPECT_EQ(map.cell(2, port_map::col_in_name), "Alg I/P");
    EXPECT_EQ(map.cell(2, port_map::col_out_name), "N/A");
    EXPECT_EQ(map.cell(2, port_map::col_channels), "8");
    EXPECT_EQ(map.last_a2d_row(), 2);

    // Unchecking writes the names again; the count typed meanwhile is lost.
    map.set_cell(2, port_map::col_channels, "16");
    // Unchecking rewrites the names and the count of 8, and last_a2d_row then reads 0.
    names.lb_names_Click(2, port_map::col_a2d);
    EXPECT_FALSE(map.cell_check(2, port_map::col_a2d));
    EXPECT_EQ(map.cell(2, port_map::col_channels), "8");
    EXPECT_EQ(map.last_a2d_row(), 0);
}

// D2A is not exclusive, and its output name reaches out_dest with an "A:" prefix after Update.
TEST_F(PortMap, D2AMarksTheOutputEntryAnalogue) {
    names.lb_names_Click(1, port_map::col_d2a);
    names.lb_names_Click(3, port_map::col_d2a);
    EXPECT_TRUE(map.cell_check(1, port_map::col_d2a));
    EXPECT_TRUE(map.cell_check(3, port_map::col_d2a)); // any number of D2A modules
    EXPECT_EQ(map.cell(1, port_map::col_in_name), "N/A");
    EXPECT_EQ(map.cell(1, port_map::col_out_name), "Alg O/P");
    EXPECT_EQ(map.cell(1, port_map::col_channels), "8");
    names.BevelButton1_Action();
    EXPECT_EQ(w.out_dest.row(1), "A:Alg O/P");
    EXPECT_EQ(w.in_dest.row(1), "N/A");
}

// A click on a check column of a non-module row, or on a text column, leaves channels, names and
// check state as they were.
TEST_F(PortMap, ClicksOutsideTheModuleBoxesChangeNothing) {
    const struct {
        int row;
        int col;
    } clicks[] = {{8, port_map::col_a2d},
                  {14, port_map::col_d2a},
                  {0, port_map::col_port},
                  {0, port_map::col_channels}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
        const std::string channels = map.cell(c.row, port_map::col_channels);
        names.lb_names_Click(c.row, c.col);
        EXPECT_EQ(map.cell(c.row, port_map::col_channels), channels);
        EXPECT_EQ(map.cell(c.row, port_map::col_in_name), "");
        EXPECT_FALSE(map.cell_check(c.row, c.col));
    }
    // The test expects lb_names_SortColumn to return true for column 1.
    EXPECT_TRUE(names.lb_names_SortColumn(1));
}

// Clear undoes the A2D check and the table edits, restoring AES's 16 and HD-2's offset of 32. It
// pushes the defaults to the pop-ups and clears both selections, even though Update ran first.
TEST_F(PortMap, ClearRestoresTheDefaults) {
    names.lb_names_Click(4, port_map::col_a2d);
    map.set_cell(8, port_map::col_channels, "8");
    map.set_cell(10, port_map::col_offset, "");
    names.BevelButton1_Action();
    w.out_dest.set_list_index(8);
    w.in_dest.set_list_index(8);
    names.KClear.push();
    EXPECT_FALSE(map.cell_check(4, port_map::col_a2d));
    EXPECT_EQ(map.cell(4, port_map::col_in_name), "");
    EXPECT_EQ(map.cell(8, port_map::col_channels), "16");
    EXPECT_EQ(map.cell(10, port_map::col_offset), "32");
    EXPECT_EQ(w.in_dest.row(4), "Module 5");
    EXPECT_EQ(w.out_dest.list_index(), -1);
    EXPECT_EQ(w.in_dest.list_index(), -1);

    names.window.show();
    // Hiding leaves the table at its 15 rows.
    names.BevelButton2.push(); // "Hide" keeps the table
    EXPECT_FALSE(names.window.visible());
    EXPECT_EQ(map.row_count(), 15);
}

namespace {

// Typed port names and channel counts that the file or the references cannot carry are refused where
// they are typed; anything else is stored.
TEST_F(PortMap, EditsTheReferencesOrTheFileCannotCarryAreRefused) {
    // Each case first stores "before" with set_cell, so a refused edit shows up as the cell still
    // reading "before". A refusal adds exactly one platform message; a stored edit adds none.
    struct edit_case {
        int row, col;
        const char* text;
        bool stored;
    };
    // clang-format off
    const edit_case cases[] = {
        {5, port_map::col_channels, "64",      true},   // a whole module
        {5, port_map::col_channels, "65",      false},  // would reach into module 7
        {8, port_map::col_channels, "16",      true},   // AES
        {8, port_map::col_channels, "17",      false},
        {14, port_map::col_channels, "64",     true},   // the last port stops before the sum busses
        {14, port_map::col_channels, "65",     false},
        {0, port_map::col_in_name,  "[Stage]", false},
        {0, port_map::col_out_name, "<Box>",   false},
        {0, port_map::col_in_name,  "Stage [A]", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in row " + std::to_string(c.row));
        plat.messages.clear();
        map.set_cell(c.row, c.col, "before");
        EXPECT_EQ(names.lb_names_Edit(c.row, c.col, c.text), c.stored);
        EXPECT_EQ(map.cell(c.row, c.col), c.stored ? c.text : "before");
        EXPECT_EQ(plat.messages.size(), c.stored ? 0u : 1u);
    }
    // With the cell emptied first, the refusal message names the module and its 64-channel limit.
    map.set_cell(5, port_map::col_channels, "");
    names.lb_names_Edit(5, port_map::col_channels, "70");
    EXPECT_EQ(plat.messages.back(), "Module 6 has at most 64 channels");
}

} // namespace
