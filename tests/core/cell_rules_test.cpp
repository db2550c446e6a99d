// Click, key and end-of-edit rules of the page grid, driven through a grid whose events are recorded.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/subr.h"
#include "pages/zor_lb.h"

namespace orvel {
namespace {

// Answers the grid's events like a main window whose next output location is channel out_next of
// "AES" (reference 512 + channel) and whose next input location is channel in_next of "MADI"
// (reference 592 + channel). Every event is logged in a short form, "+" for the output side.
struct recorder {
    // Events in the order the grid raised them; take() drains it.
    std::vector<std::string> log;
    // The channel counters start at 1 and only setnext advances them. They are not reset when
    // page() builds a new grid, so a later page continues the numbering of an earlier one.
    int out_next = 1;
    int in_next = 1;

    static std::string side(bool out) { return out ? "+" : "-"; }
    // Returns a reference so that setnext can advance the counter of the side asked for.
    int& next(bool out) { return out ? out_next : in_next; }

    void attach(zor_lb& g) {
        g.ev.getlocation = [this](bool out) {
            log.push_back("loc" + side(out));
            // Reading the location does not advance the channel. With out_next at 1 the answer is
            // {"AES", "1", "513"}; with in_next at 1 it is {"MADI", "1", "593"}.
            return location{out ? "AES" : "MADI", subr::str(next(out)),
                            subr::str((out ? 512 : 592) + next(out))};
        };
        g.ev.setnext = [this](bool out) {
            log.push_back("next" + side(out));
            ++next(out);
        };
        // Logged as "popup<kind>,<row>,<col>" with the kind as its integer value, for example
        // "popup4,4,8".
        g.ev.popup = [this](zor_lb::popup_kind kind, int row, int col) {
            log.push_back("popup" + subr::str(static_cast<int>(kind)) + "," + subr::str(row) + "," +
                          subr::str(col));
        };
        g.ev.outchange = [this](int row) { log.push_back("out" + subr::str(row)); };
        g.ev.setmeterout = [this](int row, const std::string& text) {
            log.push_back("meter" + subr::str(row) + "=" + text);
        };
        g.ev.errorrun = [this] { log.push_back("run"); };
        g.ev.message = [this](const std::string& text) { log.push_back("msg:" + text); };
    }

    // Joins the entries with single spaces and clears the log. An empty log reads as "", so each
    // check sees only the events since the previous take().
    std::string take() {
        std::string all;
        for (const auto& e : log)
            all += (all.empty() ? "" : " ") + e;
        log.clear();
        return all;
    }
};

class CellRules : public ::testing::Test {
protected:
    // Each call replaces the previous grid, so a reference returned by an earlier call must not be
    // used after the next one.
    zor_lb& page(int index) {
        grid_ = std::make_unique<zor_lb>(index);
        grid_->Init();
        // Handlers are attached only after Init. The log is cleared so that entries left by a
        // previous page are not counted.
        rec.attach(*grid_);
        rec.log.clear();
        return *grid_;
    }
    // Columns first to last, both included.
    static std::vector<std::string> cells(const zor_lb& g, int row, int first, int last) {
        std::vector<std::string> out;
        for (int c = first; c <= last; ++c)
            out.push_back(g.cell(row, c));
        return out;
    }
    using texts = std::vector<std::string>;

    // Declared before grid_, so the grid, whose handlers capture this recorder, is destroyed
    // first.
    recorder rec;
    std::unique_ptr<zor_lb> grid_;
};

// The message raised when a row that already has a reference is clicked again.
const char* const assigned = "msg:Assigned, Delete using space bar key to Change";

TEST_F(CellRules, ClickRaisesTheEventsOfEachPageAndColumn) {
    struct click_case {
        int page, row, col;
        const char* events;
    };
    // clang-format off
    const click_case cases[] = {
        {0, 0, 1, "loc+ next+ run"},
        {1, 63, 1, "loc+ next+ run"},
        {2, 11, 1, "loc+ next+ run"},
        {0, 4, 8, "popup4,4,8 run"},
        {2, 4, 8, "popup4,4,8 run"},
        {0, 4, 0, "run"},
        {0, 4, 5, "run"},
        {3, 9, 1, "loc+ out9 next+ run"},
        {4, 1, 1, "loc+ out1 next+ run"},
        {5, 7, 1, "loc+ out7 next+ run"},
        {6, 9, 1, "loc+ next+ run"},
        {7, 2, 1, "popup2,2,1 run"},
        {7, 15, 11, "popup2,15,11 run"},
        {7, 2, 0, "run"},
        {7, 2, 3, "run"},
        {8, 0, 1, "loc- next- run"},
        {9, 63, 1, "loc- next- run"},
        {10, 0, 0, "popup5,0,0 run"},
        {10, 0, 3, "run"},
        {11, 5, 1, "loc- next- run"},
        {12, 5, 1, "loc- next- run"},
        {13, 15, 1, "loc- next- run"},
        {13, 15, 4, "loc+ next+ run"},
        {13, 15, 2, "run"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Names the failing case, since all cases share one loop.
        SCOPED_TRACE("page " + subr::str(c.page) + " row " + subr::str(c.row) + " col " + subr::str(c.col));
        auto& g = page(c.page);
        // Every click in the table returns false; the event string tells the pages and columns
        // apart.
        EXPECT_FALSE(g.Event_CellClick(c.row, c.col, 3, 4));
        // Pages 3 to 5 also raise out<row> between the query and the advance. Page 13 asks for the
        // input side in column 1 and the output side in column 4. Each case ends with "run".
        EXPECT_EQ(rec.take(), c.events);
    }
}

TEST_F(CellRules, SuccessiveClicksAssignConsecutiveChannels) {
    auto& g = page(pg_main_out);
    // Three clicks on the location column take channels 1, 2 and 3.
    for (int row = 0; row < 3; ++row)
        g.Event_CellClick(row, col_location);
    // The reference is 512 plus the channel, so channel 1 gives 513.
    EXPECT_EQ(cells(g, 0, 1, 3), (texts{"AES", "1", "513"}));
    EXPECT_EQ(cells(g, 1, 1, 3), (texts{"AES", "2", "514"}));
    EXPECT_EQ(cells(g, 2, 1, 3), (texts{"AES", "3", "515"}));
    EXPECT_TRUE(g.foutput);
}

TEST_F(CellRules, ClickSetsTheSideOfThePage) {
    auto& in = page(pg_cue_in);
    // Preset to the opposite side to show that the click sets it.
    in.foutput = true;
    in.Event_CellClick(0, col_location);
    EXPECT_FALSE(in.foutput);
    // On the input side, 592 plus channel 1 gives 593.
    EXPECT_EQ(cells(in, 0, 1, 3), (texts{"MADI", "1", "593"}));

    // The downmix page asks with whatever side it holds.
    auto& dmix = page(pg_dmix);
    // Preset to false so the query's "-" shows that the page keeps the side it holds.
    dmix.foutput = false;
    dmix.Event_CellClick(0, col_location);
    EXPECT_EQ(rec.take(), "loc- next- run");
    EXPECT_FALSE(dmix.foutput);
}

TEST_F(CellRules, InsertAndPalletChannelsFillTheirOwnColumns) {
    auto& ins = page(pg_inserts);
    // Column 4 takes an output location into columns 4 to 6 and leaves the location columns empty.
    ins.Event_CellClick(2, 4);
    EXPECT_EQ(cells(ins, 2, 1, 6), (texts{"", "", "", "AES", "1", "513"}));
    EXPECT_TRUE(ins.foutput);
    // Each side has its own counter, so this input location is channel 1 as well.
    ins.Event_CellClick(2, col_location);
    EXPECT_EQ(cells(ins, 2, 1, 6), (texts{"MADI", "1", "593", "AES", "1", "513"}));
    EXPECT_FALSE(ins.foutput);

    auto& pal = page(pg_pallet);
    pal.set_cell(0, 2, "L");
    // Drops whatever set_cell logged, so only the click's events are compared.
    rec.take();
    pal.Event_CellClick(0, 3);
    // in_next was advanced to 2 by the inserts page, whose grid is gone but whose recorder stays:
    // 592 plus 2 gives 594.
    EXPECT_EQ(cells(pal, 0, 2, 5), (texts{"L", "MADI", "2", "594"}));
    EXPECT_EQ(rec.take(), "loc- next- run");
}

TEST_F(CellRules, AnAssignedRowRefusesASecondAssignment) {
    struct refusal {
        int page, col, ref_col;
    };
    // Column 1 is refused on every page whose row has a Ref, also where it is not a location column
    // ("Param" gives no level pop-up then, the pallet's "Format").
    const refusal cases[] = {{0, 1, 3},  {2, 1, 3},  {3, 1, 3},  {6, 1, 3},  {7, 1, 3}, {8, 1, 3},
                             {11, 1, 3}, {13, 1, 3}, {13, 4, 6}, {10, 3, 3}, {10, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + subr::str(c.page) + " col " + subr::str(c.col));
        auto& g = page(c.page);
        // A channel name plus a reference in ref_col makes the row count as assigned.
        g.set_cell(1, 2, "chan");
        g.set_cell(1, c.ref_col, "700");
        // The whole row is kept, so any cell the refused click changes is caught.
        auto before = cells(g, 1, 0, g.column_count() - 1);
        EXPECT_FALSE(g.Event_CellClick(1, c.col));
        // The message comes before "run", and no location is asked for.
        EXPECT_EQ(rec.take(), std::string(assigned) + " run");
        EXPECT_EQ(cells(g, 1, 0, g.column_count() - 1), before);
    }
}

TEST_F(CellRules, CueOutAssignsOnlyItsTenRows) {
    auto& g = page(pg_cue_out);
    // Row 9 is the tenth row and takes the first output channel, 513.
    g.Event_CellClick(9, col_location);
    EXPECT_EQ(g.cell(9, col_ref), "513");
    rec.take();

    // Beyond the grid nothing happens at all.
    EXPECT_FALSE(g.Event_CellClick(10, col_location));
    EXPECT_EQ(rec.take(), "");

    // A row past the tenth (as a loaded file may add) is not assigned.
    g.add_row("Extra");
    // Only "run" is raised, and the Ref stays empty.
    g.Event_CellClick(10, col_location);
    EXPECT_EQ(rec.take(), "run");
    EXPECT_EQ(g.cell(10, col_ref), "");
}

TEST_F(CellRules, MainOutRowsNamedXGetTheirNameAsMeter) {
    struct meter_case {
        int page, row;
        const char* name;
        const char* meter;
    };
    const meter_case cases[] = {
        {0, 20, "x9", "x9"},          {0, 8, "L Top F", "Ltf"}, {0, 0, "Left", "L"},
        {0, 30, "Rear xtra", "xtra"}, {0, 31, "xa yb", ""},     {1, 20, "x9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& g = page(c.page);
        // The name is set before the click, and the expected meter depends on the name and the
        // row.
        g.Putname(c.name, c.row);
        g.Event_CellClick(c.row, col_location);
        // Page 1 leaves the meter empty, even for "x9".
        EXPECT_EQ(g.getmname(c.row), c.meter);
    }
}

TEST_F(CellRules, FiveOneInputsAlsoFeedTheRearRows) {
    struct input_case {
        int format, row, twin;
    };
    const input_case cases[] = {{2, 5, 1}, {2, 6, 3}, {3, 5, -1}, {2, 4, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + subr::str(c.format) + " row " + subr::str(c.row));
        auto& g = page(pg_main_in);
        g.format = c.format;
        // Channel 4 gives 592 plus 4, which is 596, the reference a twin row is expected to copy.
        rec.in_next = 4;
        g.Event_CellClick(c.row, col_location);
        EXPECT_EQ(cells(g, c.row, 1, 3), (texts{"MADI", "4", "596"}));
        // Only the first twelve rows are checked for a twin copy.
        for (int r = 0; r < 12; ++r) {
            if (r == c.row) continue;
            EXPECT_EQ(g.cell(r, col_ref), r == c.twin ? "596" : "") << "row " << r;
        }
        // There is a single advance even when a twin row was filled, so both rows share one
        // channel.
        EXPECT_EQ(rec.in_next, 5);
    }
}

TEST_F(CellRules, PalletNamesFillFromTheTop) {
    auto& g = page(pg_pallet);
    // Row 3 after an empty row 2: consumed, nothing raised.
    EXPECT_TRUE(g.Event_CellClick(3, col_name));
    EXPECT_EQ(rec.take(), "");

    // Row 3 after an entry's last channel row: a new entry starts there.
    g.set_cell(2, 2, "R");
    // Row 2 now holds a channel name, so a click on row 3 raises the name pop-up for a new entry.
    EXPECT_FALSE(g.Event_CellClick(3, col_name));
    EXPECT_EQ(rec.take(), "popup5,3,0 run");

    // A continuation row (channel name, no entry name) may not be named.
    EXPECT_TRUE(g.Event_CellClick(2, col_name));
    EXPECT_EQ(rec.take(), "");

    // An entry's first row goes on to the view, which edits the name.
    g.set_cell(1, 2, "L");
    // With an entry name on row 1, the click is passed on and only "run" is raised.
    g.Putname("Desk", 1);
    EXPECT_FALSE(g.Event_CellClick(1, col_name));
    EXPECT_EQ(rec.take(), "run");
}

TEST_F(CellRules, SurroundColumnsAreExclusiveOnMainOutOnly) {
    for (int p : {0, 1}) {
        auto& g = page(p);
        // Row 5 ("Ls") has "L.Sur" set by the layout; R.Sur and L.Back are set here too.
        g.set_cell_check(5, 10, true);
        g.set_cell_check(5, 11, true);
        g.set_cell_check(5, 13, true);
        // Column 12 is clicked while columns 10, 11 and 13 are checked.
        g.Event_CellClick(5, 12);
        const bool main = p == 0;
        // On main out, columns 9, 10 and 11 end up cleared; page 1 keeps them checked.
        EXPECT_EQ(g.cell_check(5, 9), !main);
        EXPECT_EQ(g.cell_check(5, 10), !main);
        EXPECT_EQ(g.cell_check(5, 11), !main);
        EXPECT_TRUE(g.cell_check(5, 13)); // "LFE.Bass" is not one of the four
        // A check column asks for no location, only "run".
        EXPECT_EQ(rec.take(), "run");
    }
}

TEST_F(CellRules, EndOfEditKeepsFieldsAndNamesSound) {
    struct edit_case {
        int col;
        const char* typed;
        const char* kept;
        const char* events;
    };
    // clang-format off
    const edit_case cases[] = {
        {0, "Front",      "Front",      ""},
        {0, "(spare)",    "",           ""},
        {0, "(",          "",           ""},
        {0, "",           "",           ""},
        {0, "a\tb\r\nc",  "a b  c",     ""},
        {0, "\t(x",       " (x",        ""},
        {5, "M1",         "M1",         "meter4=M1"},
        {5, "M\t1\n",     "M 1 ",       "meter4=M 1 "},
        {5, "(m",         "(m",         "meter4=(m"},
        {6, "Src\tx",     "Src x",      ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& g = page(pg_main_out);
        // Text is typed straight into row 4 of main out, then the edit ends.
        g.set_cell(4, c.col, c.typed);
        g.Event_CellLostFocus(4, c.col);
        // Tab, CR and LF each become one space, so "a\tb\r\nc" becomes "a b  c". A name starting
        // with "(" is emptied, but " (x" survives because its tab came first. Column 5 keeps "(m"
        // and raises meter4 with the cleaned text. Column 6 is only cleaned.
        EXPECT_EQ(g.cell(4, c.col), c.kept);
        EXPECT_EQ(rec.take(), c.events);
    }

    // Only "Main Out" copies its meter names.
    auto& alt = page(pg_alt_out);
    // The same text raises "meter4=M1" on main out.
    alt.set_cell(4, 5, "M1");
    alt.Event_CellLostFocus(4, 5);
    EXPECT_EQ(rec.take(), "");
}

TEST_F(CellRules, SpaceOrBackspaceClearsTheSelectedRow) {
    struct key_case {
        int page;
        const char* key;
        bool select;
        std::vector<int> cleared;
    };
    const key_case cases[] = {
        {0, " ", true, {1, 2, 3, 8}}, {2, "\b", true, {1, 2, 3, 8}}, {13, " ", true, {1, 2, 3, 4, 5, 6}},
        {10, " ", true, {3, 4, 5}},   {3, " ", true, {1, 2, 3}},     {0, "a", true, {}},
        {0, " ", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + subr::str(c.page) + " key " + subr::str(c.key[0]));
        auto& g = page(c.page);
        // Each cell gets "v<col>", so a cleared cell can be told from a kept one.
        for (int col = 0; col < g.column_count(); ++col)
            g.set_cell(2, col, "v" + subr::str(col));
        // Without a selected row, no key clears anything.
        if (c.select) g.set_selected_row(2);
        // Every key returns false, whether or not it cleared anything.
        EXPECT_FALSE(g.Event_KeyDown(c.key));
        for (int col = 0; col < g.column_count(); ++col) {
            bool cleared = std::find(c.cleared.begin(), c.cleared.end(), col) != c.cleared.end();
            // Which columns clear depends on the page: 1 to 3 and 8 on pages 0 and 2, 1 to 6 on
            // page 13, 3 to 5 on page 10, and 1 to 3 on page 3.
            EXPECT_EQ(g.cell(2, col), cleared ? "" : "v" + subr::str(col)) << "col " << col;
        }
        // "run" is raised only when something was cleared.
        EXPECT_EQ(rec.take(), c.cleared.empty() ? "" : "run");
    }
}

TEST_F(CellRules, ClearEntryDeletesAWholePalletEntry) {
    auto& g = page(pg_pallet);
    // A three-row entry at row 0 and a two-row entry at row 3.
    const char* rows[][3] = {
        {"Desk", "LCR", "L"}, {"", "", "C"}, {"", "", "R"}, {"Tape", "Stereo", "L"}, {"", "", "R"}};
    // Entry names go in column 0, formats in column 1 and channels in column 2.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            g.set_cell(r, c, rows[r][c]);

    // Continuation rows and no selection are refused.
    for (int row : {1, -1}) {
        // Row 1 is a continuation row, and -1 stands for no selection.
        g.Clearentry(row);
        EXPECT_EQ(rec.take(), "msg:Select first item to delete");
        // A refused clear keeps the pallet at 256 rows.
        EXPECT_EQ(g.row_count(), 256);
    }

    // Deleting the first entry moves "Tape" up to row 0 and raises no event.
    g.Clearentry(0);
    EXPECT_EQ(rec.take(), "");
    EXPECT_EQ(g.row_count(), 255);
    EXPECT_EQ(cells(g, 0, 0, 2), (texts{"Tape", "Stereo", "L"}));
    EXPECT_EQ(cells(g, 1, 0, 2), (texts{"", "", "R"}));
    // The rows freed at the end are empty.
    EXPECT_EQ(cells(g, 254, 0, 2), (texts{"", "", ""}));
    EXPECT_EQ(g.cell(253, 2), "");

    // The last entry of a page is deleted up to the page's end without running past it.
    g.Clearentry(0);
    // "Tape" is now the last entry, and its two rows are removed up to the end of the page.
    EXPECT_EQ(g.row_count(), 254);
    EXPECT_EQ(g.cell(0, 2), "");
}

TEST_F(CellRules, ClearEntryOnOtherPagesClearsTheRowsLocation) {
    auto& g = page(pg_alt_out);
    // Fills row 3's location so the clear has something to remove.
    g.Event_CellClick(3, col_location);
    g.set_cell(3, 8, "1: Comp");
    g.Clearentry(3);
    // The name and columns 4 to 7 stay; the location in columns 1 to 3 and column 8 are emptied.
    EXPECT_EQ(cells(g, 3, 0, 8), (texts{"R.rear", "", "", "", "1", "Rb", "Sum Rb", "980", ""}));
    // Without a selected row there is nothing to clear.
    g.Clearentry(-1);
    // -1 means no selection, and the row count stays at 64.
    EXPECT_EQ(g.row_count(), 64);
}

TEST_F(CellRules, HeadingClicksNeverSort) {
    auto& g = page(pg_main_out);
    // Every heading click is consumed, and the rows keep their order.
    for (int col = 0; col < g.column_count(); ++col)
        EXPECT_TRUE(g.Event_SortColumn(col));
    EXPECT_EQ(g.getrowname(0), "Left");
    EXPECT_EQ(g.getrowname(63), "x52");
    EXPECT_EQ(rec.take(), "");
}

TEST_F(CellRules, AssignDbWritesTheCell) {
    auto& g = page(pg_param);
    // The text is stored as given.
    g.Assign_db("-5.0", 3, 4);
    EXPECT_EQ(g.cell(3, 4), "-5.0");
    // An empty text empties the cell.
    g.Assign_db("", 3, 4);
    EXPECT_EQ(g.cell(3, 4), "");
}

TEST(CellRulesUnattached, AQueryWithoutHandlersWritesEmptyTexts) {
    // No recorder is used, so the grid has no handlers attached.
    zor_lb g(pg_main_out);
    g.Init();
    g.set_cell(0, 1, "old");
    g.set_cell(0, 2, "old");
    // The click still returns false and writes an empty name, channel and reference over the old
    // texts.
    EXPECT_FALSE(g.Event_CellClick(0, col_location));
    EXPECT_EQ(g.cell(0, 1), "");
    EXPECT_EQ(g.cell(0, 2), "");
    EXPECT_EQ(g.cell(0, 3), "");
}

} // namespace
} // namespace orvel
