/*
 * Tests formats::checkextranames, which repairs the cue out and cue in pages after a load. Column
 * 4 of each page holds the unit names, and rows come in pairs. When the first row of a pair has an
 * empty or blank name, both rows get Qout<n> or Qin<n>. When the first row is named, the pair is
 * left as it is. Pages loaded too short get their layout rows back: cue out returns to 10 rows,
 * with the Engineer Phones pair at rows 8 and 9, and cue in returns to 6 rows. The main_window
 * overload applies the same repair to the window's own pages.
 */
#include <gtest/gtest.h>

#include "formats/cue_names.h"
#include "app/main_window.h"

#include "fake_platform.h"

using namespace orvel;

namespace {

// Holds one cue out page and one cue in page, each initialised with its layout rows, so each test
// starts from the full default pages.
class CueNames : public ::testing::Test {
protected:
    CueNames() {
        out.Init();
        in.Init();
    }
    // A page as a file leaves it: `rows` rows, all unit names empty.
    static void as_loaded(zor_lb& page, int rows) {
        while (page.row_count() > rows)
            page.remove_row(page.last_index());
        for (int r = 0; r < page.row_count(); ++r)
            page.set_cell(r, 4, "");
    }
    // Each page is built with its page constant, which selects its layout and row names.
    zor_lb out{pg_cue_out};
    zor_lb in{pg_cue_in};
};

} // namespace

TEST_F(CueNames, EmptyNamesGetDefaultsOnBothRowsOfEachPair) {
    as_loaded(out, 10);
    as_loaded(in, 6);
    formats::checkextranames(out, in);
    // Qout numbers count pairs, not rows: rows 0 and 1 are pair 1, so row 6 is pair 4. The
    // Engineer Phones pair at rows 8 and 9 is given no name.
    const char* outs[] = {"Qout1", "Qout1", "Qout2", "Qout2", "Qout3", "Qout3", "Qout4", "Qout4", "", ""};
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(out.cell(r, 4), outs[r]) << r;
    const char* ins[] = {"Qin1", "Qin1", "Qin2", "Qin2", "Qin3", "Qin3"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(in.cell(r, 4), ins[r]) << r;
    EXPECT_EQ(out.row_count(), 10);
}

TEST_F(CueNames, OnlyTheFirstRowOfAPairDecides) {
    as_loaded(out, 10);
    as_loaded(in, 6);
    // Row 2 opens pair 2, so its name stops the pair from being renamed, and row 3 keeps its empty
    // name.
    out.set_cell(2, 4, "Q1");    // named first row: second row stays empty
    out.set_cell(5, 4, "lost");  // named second row only: the pair is renamed
    in.set_cell(2, 4, " ");      // blanks count as empty
    in.set_cell(4, 4, " Q3in "); // kept as it stands
    formats::checkextranames(out, in);
    EXPECT_EQ(out.cell(2, 4), "Q1");
    EXPECT_EQ(out.cell(3, 4), "");
    EXPECT_EQ(out.cell(4, 4), "Qout3");
    EXPECT_EQ(out.cell(5, 4), "Qout3");
    EXPECT_EQ(in.cell(2, 4), "Qin2");
    EXPECT_EQ(in.cell(3, 4), "Qin2");
    EXPECT_EQ(in.cell(4, 4), " Q3in ");
}

TEST_F(CueNames, EngineerPhonesRows) {
    struct {
        int loaded_rows;
        int rows_after;
    } cases[] = {{8, 10}, {10, 10}, {12, 12}, {9, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded_rows);
        zor_lb page(pg_cue_out);
        page.Init();
        // as_loaded never adds rows, so the page is padded here first for the 12-row case.
        while (page.row_count() < c.loaded_rows)
            page.add_row("extra");
        as_loaded(page, c.loaded_rows);
        formats::checkextranames(page, in);
        ASSERT_EQ(page.row_count(), c.rows_after);
        if (c.loaded_rows == 8) {
            EXPECT_EQ(page.cell(8, 0), "Engineer Phones Left");
            EXPECT_EQ(page.cell(9, 0), "Engineer Phones Right");
            for (int col = 1; col < 5; ++col)
                EXPECT_EQ(page.cell(9, col), "");
        }
    }
}

// A 3-row cue out page and an empty cue in page are filled back to 10 and 6 rows. Rows added back
// get their layout titles and default names.
TEST_F(CueNames, ShortPagesGetTheirLayoutRowsBack) {
    as_loaded(out, 3);
    as_loaded(in, 0);
    formats::checkextranames(out, in);
    ASSERT_EQ(out.row_count(), 10);
    EXPECT_EQ(out.cell(2, 0), "Cue O/P 1 Left"); // loaded row, kept
    EXPECT_EQ(out.cell(3, 0), "Cue O/P 1 Right");
    EXPECT_EQ(out.cell(7, 0), "Headphone O/P Right");
    EXPECT_EQ(out.cell(7, 4), "Qout4");
    EXPECT_EQ(out.cell(8, 0), "Engineer Phones Left");
    ASSERT_EQ(in.row_count(), 6);
    EXPECT_EQ(in.cell(5, 0), "Cue I/P 3 Right");
    EXPECT_EQ(in.cell(5, 4), "Qin3");
}

// Uses a whole window, whose pages start from its own defaults rather than from as_loaded.
TEST(CueNamesWindow, RepairsTheWindowsCuePages) {
    orvel::testing::fake_platform plat;
    main_window w{plat};
    auto& out = w.zorlb(pg_cue_out);
    // Rows are removed from the end, 9 and then 8, so that no index shifts before it is used.
    out.remove_row(9);
    out.remove_row(8);
    out.set_cell(6, 4, "");
    w.zorlb(pg_cue_in).set_cell(0, 4, "");
    w.formats.checkextranames();
    EXPECT_EQ(out.row_count(), 10);
    // The window's default name for row 0 is not empty, so pair 1 is kept as it stands.
    EXPECT_EQ(out.cell(0, 4), "SLS");
    EXPECT_EQ(out.cell(6, 4), "Qout4");
    // Only row 6 was emptied, yet row 7 is also renamed, because the first row of a pair decides
    // for both.
    EXPECT_EQ(out.cell(7, 4), "Qout4");
    EXPECT_EQ(w.zorlb(pg_cue_in).cell(1, 4), "Qin1");
}
