// The main window's answers to the page grids' events and the assignment pop-ups.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/subr.h"
#include "app/main_window.h"
#include "app/pallet_w.h"
#include "app/popupw.h"

#include "fake_platform.h"

namespace orvel {
namespace {

using texts = std::vector<std::string>;

// Each test gets a fresh main window over a fake platform and counts the pop-ups it opens.
class GridEvents : public ::testing::Test {
protected:
    GridEvents() {
        w.popup_opened.connect([this] { ++opened; });
    }
    // Selects entry k of the open pop-up and presses "Assign".
    void choose(int k) {
        auto& p = w.popup_window();
        p.pop.set_list_index(k);
        p.kassign.push();
    }
    // Column 4 of the inserts page holds the send; only rows with one are listed in the insert
    // pop-up.
    void add_insert(int row, const std::string& send) { w.zorlb(pg_inserts).set_cell(row, 4, send); }

    // Declared before w, which is constructed from it.
    testing::fake_platform plat;
    main_window w{plat};
    int opened = 0;
};

// i2str(n) gives -7.0 + 0.5 * n with no zero before the point: n = 13 gives "-.5", 14 gives ".0"
// and 37 gives "11.5".
TEST(I2str, LevelTextsUseTheMinusHashPointZeroMask) {
    const texts expected{"-7.0", "-6.5", "-6.0", "-5.5", "-5.0", "-4.5", "-4.0", "-3.5",
                         "-3.0", "-2.5", "-2.0", "-1.5", "-1.0", "-.5",  ".0"};
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(subr::i2str(n), expected[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(subr::i2str(16), "1.0");
    EXPECT_EQ(subr::i2str(37), "11.5");
}

// raise_getref and raise_getname read another page's cell and answer "" for a row or page that
// does not exist.
TEST_F(GridEvents, CrossPageReadsAnswerMissingRowsWithEmptyText) {
    auto& main_in = w.zorlb(pg_main_in);
    main_in.set_cell(20, col_ref, "600");
    main_in.Putname("Desk", 20);
    auto& main_out = w.zorlb(pg_main_out);
    EXPECT_EQ(main_out.raise_getref(pg_main_in, 20), "600");
    EXPECT_EQ(main_out.raise_getname(pg_main_in, 20), "Desk");
    EXPECT_EQ(main_out.raise_getref(pg_cue_out, 64), "");
    EXPECT_EQ(main_out.raise_getname(14, 0), "");

    // "Assign All" goes on when "Main I/P" is shorter than "Main Out".
    main_out.set_cell(20, col_ref, "513");
    main_out.set_cell(40, col_ref, "514");
    while (main_in.row_count() > 30)
        main_in.remove_row(main_in.last_index());
    // Assign All copies name and reference into columns 6 and 7; row 40 is past main input's 30
    // rows, so it gets empty text.
    w.kassignall_Action();
    EXPECT_EQ(main_out.cell(20, 6), "Desk");
    EXPECT_EQ(main_out.cell(20, 7), "600");
    EXPECT_EQ(main_out.cell(40, 7), "");
}

// A meter name edited in column 5 of main output is copied, when focus leaves the cell, to every
// listed page that has the row.
TEST_F(GridEvents, MeterNamesEditedOnMainOutReachTheOtherPages) {
    auto& main_out = w.zorlb(pg_main_out);
    for (int row : {5, 40}) {
        main_out.set_cell(row, 5, "M" + std::to_string(row));
        main_out.Event_CellLostFocus(row, 5);
        for (int page : {pg_alt_out, pg_mini, pg_main_in, pg_alt_in}) {
            if (row >= w.zorlb(page).row_count()) continue;
            EXPECT_EQ(w.zorlb(page).getmname(row), "M" + std::to_string(row)) << page;
        }
    }
    // The mini page has 12 rows, so row 40 is skipped there; cue output gets nothing.
    EXPECT_EQ(w.zorlb(pg_mini).row_count(), 12);
    EXPECT_EQ(w.zorlb(pg_cue_out).cell(5, 5), "");
}

// Clicking the location of a talk output row that already has a reference shows the refusal in the
// message box.
TEST_F(GridEvents, RefusalsReachTheMessageBox) {
    w.zorlb(pg_talk_out).set_cell(0, col_ref, "513");
    w.zorlb(pg_talk_out).Event_CellClick(0, col_location);
    EXPECT_EQ(plat.messages, (texts{"Assigned, Delete using space bar key to Change"}));
}

// The level pop-up opens at the mouse position; entry 0 clears the cell and entry k writes i2str(k
// - 1), so k = 5 writes "-5.0".
TEST_F(GridEvents, LevelPopUpAssignsTheChosenLevel) {
    plat.mouse = {321, 654};
    w.zorlb(pg_param).Event_CellClick(3, 4);
    auto& p = w.popup_window();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(p.window.visible());
    EXPECT_EQ(p.window.title(), "Assign Level");
    EXPECT_EQ((std::pair{p.left, p.top}), (std::pair{321, 654}));
    EXPECT_EQ(p.pop.rows(), (texts{"Clear", "-7.0", "-6.5", "-6.0", "-5.5", "-5.0", "-4.5", "-4.0", "-3.5",
                                   "-3.0", "-2.5", "-2.0", "-1.5", "-1.0", "-.5", ".0"}));
    EXPECT_EQ(p.pop.list_index(), 0);
    // The main window records the request: source 7, type 2, row 3, column 4.
    EXPECT_EQ((std::vector{w.popsource(), static_cast<int>(w.poptype()), w.poprow(), w.popcol()}),
              (std::vector{7, 2, 3, 4}));

    struct choice {
        int k;
        const char* level;
    };
    const choice choices[] = {{5, "-5.0"}, {15, ".0"}, {14, "-.5"}, {0, ""}, {1, "-7.0"}};
    for (const auto& c : choices) {
        w.zorlb(pg_param).Event_CellClick(3, 4);
        auto* before = &w.popup_window();
        choose(c.k);
        EXPECT_EQ(w.zorlb(pg_param).cell(3, 4), c.level) << c.k;
        // After Assign the window is hidden and closed, and the next click replaces it.
        EXPECT_FALSE(before->window.visible());
        EXPECT_TRUE(before->closed());
    }
}

// A second click takes over the open pop-up, so Assign writes only cell (6, 9): entry 2 gives
// i2str(1), "-6.5".
TEST_F(GridEvents, AssignActsOnTheMostRecentRequest) {
    w.zorlb(pg_param).Event_CellClick(3, 4);
    w.zorlb(pg_param).Event_CellClick(6, 9);
    choose(2);
    EXPECT_EQ(w.zorlb(pg_param).cell(3, 4), "");
    EXPECT_EQ(w.zorlb(pg_param).cell(6, 9), "-6.5");
}

// Cancel only hides the window; the next click shows the same window again with the selection back
// at 0.
TEST_F(GridEvents, CancelHidesAndAssignsNothing) {
    w.zorlb(pg_param).Event_CellClick(3, 4);
    auto* first = &w.popup_window();
    first->pop.set_list_index(3);
    first->kcancel.push();
    EXPECT_FALSE(first->window.visible());
    EXPECT_EQ(w.zorlb(pg_param).cell(3, 4), "");
    // The hidden window is used again; a closed one is replaced.
    w.zorlb(pg_param).Event_CellClick(3, 4);
    EXPECT_EQ(&w.popup_window(), first);
    EXPECT_EQ(first->pop.list_index(), 0);
    EXPECT_TRUE(first->window.visible());
}

// Entries are "Clear", then "row + 1: name" for each insert with a send, the row number taking the
// place of a missing name; the next click preselects the entry after the last one chosen.
TEST_F(GridEvents, InsertPopUpListsUsedInsertsAndPreselectsTheNext) {
    add_insert(0, "AES");
    add_insert(2, "AES");
    add_insert(5, "MADI");
    w.zorlb(pg_inserts).Putname("Comp", 2);
    auto& alt = w.zorlb(pg_alt_out);

    struct step {
        int row;
        int preselected;
        int choose;
        const char* cell;
        int next_index;
    };
    // clang-format off
    const step steps[] = {
        {4,  0, 2, "3: Comp", 3},
        {5,  3, 3, "6: 6",    0},   // the last entry: "Clear" next time
        {6,  0, 0, "",        1},
        {7,  1, 1, "1: 1",    2},
    };
    // clang-format on
    for (const auto& s : steps) {
        SCOPED_TRACE("row " + std::to_string(s.row));
        alt.set_cell(s.row, 8, "old");
        alt.Event_CellClick(s.row, 8);
        auto& p = w.popup_window();
        EXPECT_EQ(p.window.title(), "Insert");
        EXPECT_EQ(p.pop.rows(), (texts{"Clear", "1: 1", "3: Comp", "6: 6"}));
        EXPECT_EQ(p.pop.list_index(), s.preselected);
        choose(s.choose);
        EXPECT_EQ(alt.cell(s.row, 8), s.cell);
        EXPECT_EQ(w.lastinsertindex(), s.next_index);
    }

    // Inserts removed in between: the remembered entry is past the list, so "Clear" is shown.
    alt.Event_CellClick(8, 8);
    choose(2);
    ASSERT_EQ(w.lastinsertindex(), 3);
    w.zorlb(pg_inserts).Clearentry1(5);
    alt.Event_CellClick(9, 8);
    EXPECT_EQ(w.popup_window().pop.rows(), (texts{"Clear", "1: 1", "3: Comp"}));
    EXPECT_EQ(w.popup_window().pop.list_index(), 0);
}

// A click on a pallet name returns false and opens the pallet dialog at the mouse; it records
// source 10 and type 5 and raises no popup_opened.
TEST_F(GridEvents, PalletNameClickOpensThePalletDialog) {
    plat.mouse = {40, 50};
    EXPECT_FALSE(w.zorlb(pg_pallet).Event_CellClick(0, col_name));
    auto& d = w.pallet_window();
    EXPECT_TRUE(d.window.visible());
    EXPECT_EQ((std::pair{d.left, d.top}), (std::pair{40, 50}));
    EXPECT_EQ(d.palletname.text(), "");
    EXPECT_EQ((std::vector{w.popsource(), static_cast<int>(w.poptype()), w.poprow(), w.popcol()}),
              (std::vector{10, 5, 0, 0}));
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace orvel
