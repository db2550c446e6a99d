/*
 * Checks the pallet dialog owned by main_window and the pallet page it writes to. The fixture's
 * assign opens the dialog for a row, fills in the name and format, and presses Assign inside
 * dispatch, so messages the handler raises are collected in plat.messages. A successful assign
 * writes the format number, name and format text on the chosen row and one channel name per row in
 * column 2. It then closes the dialog and leaves cells outside the entry as they were. An empty
 * name keeps the dialog open and writes nothing. An entry running past the last row writes what
 * fits and reports out_of_bounds_text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/dispatch.h"
#include "app/main_window.h"
#include "app/pallet_w.h"

#include "fake_platform.h"

using namespace orvel;

namespace {

class PalletDialog : public ::testing::Test {
protected:
    orvel::testing::fake_platform plat;
    main_window w{plat};
    // dlg and page are references into w. They are bound in member declaration order, after w has
    // been constructed, so they must stay declared below w.
    pallet_w& dlg = w.pallet_window();
    zor_lb& page = w.zorlb(pg_pallet);

    /// Opens the dialog for a row, fills it in and presses "Assign", through the error dispatch.
    void assign(int row, const std::string& name, int format) {
        dlg.open_for(row);
        dlg.palletname.set_text(name);
        dlg.palletfmt.set_list_index(format);
        // Only the press goes through dispatch, so the refusal tests can read the message from
        // plat instead of having the handler's error reach the test.
        dispatch(plat, [&] { dlg.kok.push(); });
    }
    /// Column 2 of rows from..to-1.
    std::vector<std::string> chan_names(int from, int to) const {
        std::vector<std::string> v;
        for (int r = from; r < to; ++r)
            v.push_back(page.cell(r, col_pallet_chan_name));
        return v;
    }
};

} // namespace

// Before any open, the format list holds 14 entries with Stereo chosen, and the window is hidden.
TEST_F(PalletDialog, CreatedAndOpenedAtTheMouse) {
    EXPECT_EQ(dlg.window.title(), "Add to Pallet");
    EXPECT_EQ(dlg.GroupBox1.caption(), "Input Name 7 Char");
    EXPECT_EQ(dlg.kok.caption(), "Assign");
    ASSERT_EQ(dlg.palletfmt.row_count(), 14);
    EXPECT_EQ(dlg.palletfmt.row(0), "Empty");
    EXPECT_EQ(dlg.palletfmt.row(4), "Imax");
    EXPECT_EQ(dlg.palletfmt.row(13), "9.1.2");
    EXPECT_EQ(dlg.palletfmt.text(), "Stereo");
    EXPECT_FALSE(dlg.window.visible());

    // Opening clears the name typed earlier, places the dialog at plat.mouse, and records the row
    // as main_window's poprow.
    dlg.palletname.set_text("old");
    plat.mouse = {321, 654};
    dlg.open_for(7);
    EXPECT_TRUE(dlg.window.visible());
    EXPECT_EQ(dlg.left, 321);
    EXPECT_EQ(dlg.top, 654);
    EXPECT_EQ(dlg.palletname.text(), "");
    EXPECT_EQ(w.poprow(), 7);
}

TEST_F(PalletDialog, EveryFormatLaysOutItsEntry) {
    struct format_case {
        int number;
        const char* format_text;
        std::vector<std::string> channels;
    };
    // clang-format off
    const format_case cases[] = {
        {1, "Mono", {"Center"}},
        {2, "Stereo", {"left", "Right"}},
        {3, "LCRS", {"left", "Right", "Center", "Surround"}},
        {4, "IMAX", {"left", "Right", "Center", "Top", "Ls", "Rs"}},
        {5, "5.1", {"left", "Right", "Center", "SUB 1", "Ls", "Rs"}},
        {6, "7.1", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb"}},
        {7, "2.1", {"left", "Right", "SUB 1"}},
        {8, "2.2", {"left", "Right", "SUB 1", "SUB 2"}},
        {9, "5.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "SUB 2"}},
        {10, "7.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb", "SUB 2"}},
        {11, "7.1.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb", "Ltop", "Rtop"}},
        {12, "7.1.4", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb",
                       "LtopF", "RtopF", "LtopB", "RtopB"}},
        {13, "9.1.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb",
                       "Ltop", "Rtop", "Lwide", "Rwide"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format_text);
        // Init clears earlier entries before each case. The "next" placed on the row just after
        // the n channel rows shows that the entry writes exactly n rows; for example, 7.1 fills
        // rows 20..27 and leaves row 28.
        page.Init();
        const int n = static_cast<int>(c.channels.size());
        page.set_cell(20 + n, col_pallet_chan_name, "next");
        assign(20, "Entry", c.number);
        EXPECT_FALSE(dlg.window.visible());
        EXPECT_EQ(page.cell(20, col_pallet_fmt), std::to_string(c.number));
        EXPECT_EQ(page.cell(20, col_pallet_name), "Entry");
        EXPECT_EQ(page.cell(20, col_pallet_format), c.format_text);
        EXPECT_EQ(chan_names(20, 20 + n), c.channels);
        EXPECT_EQ(page.cell(20 + n, col_pallet_chan_name), "next"); // the row after the entry is untouched
        // The name and format number go on the entry's first row only. Row 21 stays empty in both
        // columns, and row 19 above is untouched.
        EXPECT_EQ(page.cell(21, col_pallet_name), "");
        EXPECT_EQ(page.cell(21, col_pallet_fmt), "");
        EXPECT_EQ(page.cell(19, col_pallet_chan_name), "");
    }
    EXPECT_TRUE(plat.messages.empty());
}

// With an empty name nothing is written, and the dialog stays open so the entry can be retried.
TEST_F(PalletDialog, EmptyNameIsRefused) {
    assign(0, "", 5);
    EXPECT_EQ(plat.messages, std::vector<std::string>{"Define Input Name"});
    EXPECT_TRUE(dlg.window.visible());
    EXPECT_EQ(page.cell(0, col_pallet_fmt), "");
    EXPECT_EQ(page.cell(0, col_pallet_chan_name), "");
}

// Format 0, "Empty", closes the dialog without writing. Cancel also closes without writing, and
// reopening shows Stereo again instead of the 7.1 chosen before Cancel.
TEST_F(PalletDialog, EmptyFormatAndCancelChangeNothing) {
    assign(0, "Name", 0);
    EXPECT_FALSE(dlg.window.visible());
    dlg.open_for(0);
    dlg.palletname.set_text("Name");
    dlg.palletfmt.set_list_index(6);
    dlg.kcancel.push();
    EXPECT_FALSE(dlg.window.visible());
    for (int col : {col_pallet_name, col_pallet_format, col_pallet_chan_name, col_pallet_fmt})
        EXPECT_EQ(page.cell(0, col), "");
    // A closed dialog comes back as created.
    dlg.open_for(0);
    EXPECT_EQ(dlg.palletfmt.text(), "Stereo");
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(PalletDialog, NewEntryOverAnOlderOneKeepsItsOtherCells) {
    assign(0, "Old", 6); // 7.1 over rows 0..7
    page.set_cell(3, col_pallet_fmt, "1");
    page.set_cell(1, 5, "513");
    // Stereo over a 7.1 entry rewrites only rows 0 and 1. Rows 2 and 3 keep the old Center and SUB
    // 1, and the hand-set cells on rows 1 and 3 remain.
    assign(0, "New", 2); // Stereo over rows 0..1
    EXPECT_EQ(page.cell(0, col_pallet_name), "New");
    EXPECT_EQ(page.cell(0, col_pallet_fmt), "2");
    EXPECT_EQ(chan_names(0, 4), (std::vector<std::string>{"left", "Right", "Center", "SUB 1"}));
    EXPECT_EQ(page.cell(3, col_pallet_fmt), "1");
    EXPECT_EQ(page.cell(1, 5), "513");
}

TEST_F(PalletDialog, EntryPastTheLastRowStopsThere) {
    const int last = page.last_index();
    // 7.1 needs eight rows, but only four remain from last - 3. The first four channel names are
    // written before the message, the page does not grow, and the dialog stays open.
    assign(last - 3, "Tail", 6); // eight rows from the fourth-last row
    EXPECT_EQ(plat.messages, std::vector<std::string>{out_of_bounds_text});
    EXPECT_TRUE(dlg.window.visible()); // the dialog is not closed by a failed assignment
    EXPECT_EQ(page.cell(last - 3, col_pallet_fmt), "6");
    EXPECT_EQ(page.cell(last - 3, col_pallet_name), "Tail");
    EXPECT_EQ(page.cell(last - 3, col_pallet_format), "7.1");
    EXPECT_EQ(chan_names(last - 3, last + 1), (std::vector<std::string>{"left", "Right", "Center", "SUB 1"}));
    EXPECT_EQ(page.row_count(), last + 1);

    // Stereo from last - 1 fills the last two rows exactly and adds no second message.
    assign(last - 1, "Tail", 2); // exactly fits
    EXPECT_EQ(chan_names(last - 1, last + 1), (std::vector<std::string>{"left", "Right"}));
    EXPECT_EQ(plat.messages.size(), 1u);
}

TEST_F(PalletDialog, PalletNameClickOpensTheDialog) {
    // A click in the name column opens the dialog with popup kind pallet_entry for that row.
    // Pressing Assign directly, without dispatch, writes Mono's single Center channel.
    page.Event_CellClick(0, col_pallet_name);
    EXPECT_TRUE(dlg.window.visible());
    EXPECT_EQ(w.poptype(), orvel::zor_lb::popup_kind::pallet_entry);
    EXPECT_EQ(w.poprow(), 0);
    dlg.palletname.set_text("Cue A");
    dlg.palletfmt.set_list_index(1);
    dlg.kok.push();
    EXPECT_EQ(page.cell(0, col_pallet_name), "Cue A");
    EXPECT_EQ(page.cell(0, col_pallet_chan_name), "Center");
}
