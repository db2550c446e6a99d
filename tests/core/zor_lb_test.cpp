/*
 * Checks the page grid zor_lb: its row cursor, its name accessors, the type of a cell, the signals
 * it raises, and the bounds that all cell accessors share. Each grid is built for a page number
 * and filled by Init before use.
 */
#include <functional>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "pages/zor_lb.h"

using namespace orvel;

TEST(PageGrid, RowCursorReads) {
    zor_lb g(0);
    g.Init();
    g.Setirow(0);
    EXPECT_EQ(g.getref(3), "0"); // empty Ref reads as "0" and moves on
    EXPECT_EQ(g.irow(), 1);
    // getdb and getirowname read the row under the cursor, row 1 here, without moving it.
    EXPECT_EQ(g.getdb(0), "L.rear");
    EXPECT_EQ(g.getdb(0), "L.rear"); // getdb never moves
    EXPECT_EQ(g.getirowname(), "L.rear");

    // At the row count the cursor is past the last row, so every read gives empty text and Incirow
    // leaves the cursor there.
    g.Setirow(g.row_count());
    EXPECT_EQ(g.getref(3), "");
    EXPECT_EQ(g.irow(), g.row_count());
    EXPECT_EQ(g.getdb(0), "");
    EXPECT_EQ(g.getirowname(), "");
    g.Incirow();
    EXPECT_EQ(g.irow(), g.row_count());
}

TEST(PageGrid, AccessorsAndNames) {
    zor_lb meters(5);
    meters.Init();
    EXPECT_EQ(meters.getname(0), "-Meter Left");

    zor_lb g(0);
    g.Init();
    EXPECT_EQ(g.getname(2), "Main-Centre");
    g.Putmname("Q", 2);
    EXPECT_EQ(g.getmname(2), "Q");
    g.Setmeter(g.row_count(), "ignored"); // at the row count: nothing
    g.Setmeter(3, "M3");
    EXPECT_EQ(g.getmname(3), "M3");
    g.Putname("Front", 0);
    EXPECT_EQ(g.getrowname(0), "Front");
    EXPECT_EQ(g.getsname(0), "Front");
    EXPECT_THROW(g.cell(64, 0), std::out_of_range);
    EXPECT_THROW(g.set_cell(-1, 0, "x"), std::out_of_range);
}

TEST(PageGrid, CellTypeFollowsColumnUnlessSet) {
    zor_lb g(3);
    g.Init();
    // With no type set, a cell takes its column's type. Setting a type changes only that cell, so
    // row 1 of the same column stays normal.
    EXPECT_EQ(g.cell_type_at(0, 4), cell_type::editable);
    EXPECT_EQ(g.cell_type_at(0, 1), cell_type::normal);
    g.set_cell_type(0, 1, cell_type::check_box);
    EXPECT_EQ(g.cell_type_at(0, 1), cell_type::check_box);
    EXPECT_EQ(g.cell_type_at(1, 1), cell_type::normal);
}

TEST(PageGrid, BatchRaisesOneStructureChange) {
    zor_lb g(0);
    int structure = 0, cells = 0;
    g.structure_changed.connect([&] { ++structure; });
    g.cell_changed.connect([&](int, int) { ++cells; });
    // Init fills the grid as one batch, raising one structure_changed and no cell_changed. A
    // single set_cell afterwards raises one cell_changed.
    g.Init();
    EXPECT_EQ(structure, 1);
    EXPECT_EQ(cells, 0);
    g.set_cell(0, 1, "x");
    EXPECT_EQ(cells, 1);
}

// Every cell accessor refuses a bad row or column; a cell past the end of its row reads as empty and
// clear, and writing it grows the row.
TEST(PageGrid, CellAccessorsShareTheirBounds) {
    const std::function<void(zor_lb&, int, int)> accessors[] = {
        [](zor_lb& g, int r, int c) { g.cell(r, c); },
        [](zor_lb& g, int r, int c) { g.set_cell(r, c, "x"); },
        [](zor_lb& g, int r, int c) { g.cell_check(r, c); },
        [](zor_lb& g, int r, int c) { g.set_cell_check(r, c, true); },
        [](zor_lb& g, int r, int c) { g.cell_type_at(r, c); },
        [](zor_lb& g, int r, int c) { g.set_cell_type(r, c, cell_type::check_box); },
    };
    for (std::size_t i = 0; i < std::size(accessors); ++i) {
        SCOPED_TRACE(i);
        zor_lb g(pg_talk_out);
        g.Init();
        EXPECT_THROW(accessors[i](g, -1, 0), std::out_of_range);
        EXPECT_THROW(accessors[i](g, g.row_count(), 0), std::out_of_range);
        EXPECT_THROW(accessors[i](g, 0, -1), std::out_of_range);
        // Columns run from 0 to 255 for every accessor. Column 256 and column -1 throw, as do row
        // -1 and the row count.
        EXPECT_THROW(accessors[i](g, 0, 256), std::out_of_range);
        EXPECT_NO_THROW(accessors[i](g, 0, 255));
    }

    zor_lb g(pg_talk_out);
    g.Init();
    // Column 200 lies past the row's cells, so reads give empty text, no check and the normal
    // type.
    EXPECT_EQ(g.cell(0, 200), "");
    EXPECT_FALSE(g.cell_check(0, 200));
    EXPECT_EQ(g.cell_type_at(0, 200), cell_type::normal);
    // Text, check and type are kept apart: setting the check leaves the text empty, and setting a
    // type leaves the check clear.
    g.set_cell_check(0, 200, true);
    EXPECT_TRUE(g.cell_check(0, 200));
    EXPECT_EQ(g.cell(0, 200), "");
    g.set_cell_type(0, 201, cell_type::editable);
    EXPECT_EQ(g.cell_type_at(0, 201), cell_type::editable);
    EXPECT_FALSE(g.cell_check(0, 201));
    // Writing column 202 grows the row to hold it, and the check set at column 200 survives the
    // growth.
    g.set_cell(0, 202, "far");
    EXPECT_EQ(g.cell(0, 202), "far");
    EXPECT_TRUE(g.cell_check(0, 200));
}
