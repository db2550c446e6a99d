/*
 * Checks the notes list that lbnotes holds. A new object already shows page 0, and Setpage swaps
 * in the lines of pages 0 to 13. Any other page number leaves the list empty. Each test builds its
 * own lbnotes, so no rows carry over from one test to the next. Lines are compared as exact
 * strings, so leading, trailing and doubled spaces and empty rows are all part of what is checked.
 */
#include <gtest/gtest.h>

#include "pages/lbnotes.h"

using namespace orvel;

// A fresh lbnotes holds page 0's 25 rows with no Setpage call, and ASSERT stops the test before
// row(0) is read if the count is wrong.
TEST(Notes, OpensOnMainOutNotes) {
    lbnotes notes;
    ASSERT_EQ(notes.row_count(), 25);
    EXPECT_EQ(notes.row(0), "Main Speaker assign");
}

TEST(Notes, RowCountsFirstAndLastLinesPerPage) {
    struct page_case {
        int page;
        int rows;
        const char* first;
        const char* last;
    };
    // clang-format off
    const page_case cases[] = {
        {0, 25, "Main Speaker assign", "Bass Management: Right Rear = sum of all channels checked in [R.Bass] Column"},
        {1, 26, "Alternate Speaker assign", "Bass Management: Right Rear = sum of all channels checked in [R.Bass] Column"},
        {2, 10, "Mini Speaker assign", "The 8 speaker outputs are connected to the first 8 Sum buss outputs"},
        {3, 8, "Cue Outputs assign", "The Studio L/S Output can also sum any combination of the Alternate inputs"},
        {4, 2, "Talkback Outputs", "Internal and External talkback outputs"},
        {5, 3, "External Meter Outputs", "The External meters will display the selected input after the summing amps"},
        {6, 5, "Multi-Channel and Stereo Downmix Output assign", "This allows the use of the stem monitor without ffecting the downmix"},
        {7, 4, "Downmix Output assign", "The Stereo Downmix parameters are also used for the internal downmix"},
        {8, 13, "Main Input assign - not used if Pallet can be assigned to Main and Alt Inputs", "You can use the same input on multiple rows"},
        {9, 13, "Alt Input assign - not used if Pallet can be assigned to Main and Alt", "You can use the same input on multiple rows"},
        {10, 10, "Generate a pallet of up to 16 inputs with different formats", "I/P1..I/P4 default to Pallet entry 1..4"},
        {11, 4, "Cue Input assign", "The cue inputs may be routed to any of the cue outputs and controlled by the play/recorc on/off automation"},
        {12, 8, "Talkback, Listen back and PFL/AFL inout asign", "The AFL has the highest priority"},
        {13, 10, "Insert Input and Output assign", "To remove, select the row and click the space bar"},
    };
    // clang-format on
    lbnotes notes;
    // One lbnotes serves every case, so each Setpage must drop the previous page's rows. For
    // example, page 4's 2 rows come straight after page 3's 8. ASSERT on the count keeps
    // row(c.rows - 1) from reading past the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        notes.Setpage(c.page);
        ASSERT_EQ(notes.row_count(), c.rows);
        EXPECT_EQ(notes.row(0), c.first);
        EXPECT_EQ(notes.row(c.rows - 1), c.last);
    }
}

TEST(Notes, LinesKeepTheirSpacesAndBlankRows) {
    lbnotes notes;
    notes.Setpage(0);
    EXPECT_EQ(notes.row(7), " output Location. To remove, select the row and click the space bar");
    EXPECT_EQ(notes.row(10),
              "The next 52 speaker outputs are connected to Main or Alt I/P's unless checked and 5.1 or "
              "7.1 is enabled ");
    EXPECT_EQ(notes.row(17), "Left Surround  = sent to all channels checked in [L.Sur] column ");
    EXPECT_EQ(notes.row(18), " Right Surround  = sent to all channels checked in [R.Sur] column");
    // Rows 5, 8, 11, 15 and 21 of page 0 are kept as empty strings rather than skipped, so they
    // count toward the 25 rows.
    for (int blank : {5, 8, 11, 15, 21})
        EXPECT_EQ(notes.row(blank), "") << blank;

    notes.Setpage(12);
    EXPECT_EQ(notes.row(5),
              "Listen back input 1 is routed to the Left output, Listen back Input 2 is routed to "
              "the Right Speaker");
    EXPECT_EQ(notes.row(6), "");
}

TEST(Notes, SwitchingReplacesRowsAndUnknownPagesLeaveTheListEmpty) {
    lbnotes notes;
    notes.Setpage(0);
    // Loading the same page twice still gives 25 rows, not 50, so Setpage replaces the rows rather
    // than appending to them.
    notes.Setpage(0);
    EXPECT_EQ(notes.row_count(), 25);
    notes.Setpage(4);
    EXPECT_EQ(notes.row_count(), 2);
    // Page 2 is loaded before each number, so an empty result shows that an unknown page clears a
    // filled list. The numbers are the two just past the last page, a negative one and a large
    // one.
    for (int t : {14, 15, -1, 1000}) {
        notes.Setpage(2);
        notes.Setpage(t);
        EXPECT_EQ(notes.row_count(), 0) << t;
    }
}
