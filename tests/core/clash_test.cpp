// The page grid's side of the error check, the unassigned-row fill and check-mark bytes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/subr.h"
#include "pages/zor_lb.h"
#include "blocks/page_fields.h"

namespace orvel {
namespace {

zor_lb laid_out(int page) {
    zor_lb g(page);
    g.Init();
    return g;
}

// All (ref, name) pairs getnextref yields after a reset, until it answers an empty ref.
std::vector<std::pair<std::string, std::string>> walk(zor_lb& g) {
    std::vector<std::pair<std::string, std::string>> out;
    g.rsterrpoint();
    std::string ref, name;
    for (;;) {
        g.getnextref(ref, name);
        if (ref.empty()) break;
        out.emplace_back(ref, name);
    }
    return out;
}

using walked = std::vector<std::pair<std::string, std::string>>;

TEST(Clash, GetnextrefWalksNamedAssignedRows) {
    auto g = laid_out(pg_cue_out);
    g.set_cell(0, col_ref, "513");
    g.set_cell(2, col_ref, "A:70");
    g.set_cell(4, col_ref, "600");
    g.Putname("", 4); // a reference without a name is not walked
    EXPECT_EQ(walk(g),
              (walked{{"513", "Cue Ouput's: Studio L/S O/P Left"}, {"A:70", "Cue Ouput's: Cue O/P 1 Left"}}));
    EXPECT_EQ(g.errpoint, 9);

    // A named row without a reference updates the name but does not end the call.
    g.rsterrpoint();
    std::string ref = "x", name;
    g.getnextref(ref, name);
    g.getnextref(ref, name);
    g.getnextref(ref, name);
    EXPECT_EQ(ref, "");
    EXPECT_EQ(name, "Cue Ouput's: Engineer Phones O/P Right");

    zor_lb empty(pg_cue_out);
    empty.rsterrpoint();
    empty.getnextref(ref, name);
    EXPECT_EQ(ref, "");
    EXPECT_EQ(empty.errpoint, -1);
}

TEST(Clash, CheckClashReportsEveryOtherNamedRowWithTheSameRef) {
    auto g = laid_out(pg_meters);
    std::vector<std::string> lines;
    g.ev.errorout = [&](const std::string& m) { lines.push_back(m); };
    g.set_cell(1, col_ref, "513");
    g.set_cell(3, col_ref, "513");
    g.set_cell(5, col_ref, "513");
    g.Putname("", 5);               // unnamed rows are skipped
    g.set_cell(6, col_ref, "5130"); // equal text only
    g.errpoint = 3;                 // the row under check is skipped
    g.Check_clash("513", "Main: Left");
    EXPECT_EQ(lines, (std::vector<std::string>{"Main: Left and -Meter Lb Connected to same Output"}));

    lines.clear();
    g.errpoint = -1;
    g.Check_clash("513", "X");
    EXPECT_EQ(lines, (std::vector<std::string>{"X and -Meter Lb Connected to same Output",
                                               "X and -Meter Rb Connected to same Output"}));
}

TEST(Clash, WordingFollowsThePageSideAndCaseIsIgnored) {
    struct case_ {
        int page;
        const char* cell_ref;
        const char* asked;
        const char* line; // empty: no line
    };
    // clang-format off
    const case_ cases[] = {
        {pg_meters,  "A:64", "a:64", "N and -Meter Left Connected to same Output"},
        {pg_main_in, "600",  "600",  "N and Main-a Connected to same Input"},
        {pg_cue_out, "A:64", "64",   ""},
        {pg_cue_out, "",     "",     ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell_ref);
        auto g = laid_out(c.page);
        if (g.getrowname(0).empty()) g.Putname("a", 0);
        g.set_cell(0, col_ref, c.cell_ref);
        std::string line;
        g.ev.errorout = [&](const std::string& m) { line += m; };
        g.rsterrpoint();
        if (*c.asked) g.Check_clash(c.asked, "N");
        EXPECT_EQ(line, c.line);
    }
}

TEST(Clash, GetunassignedTakesSourcesFromMainInputs) {
    auto g = laid_out(pg_main_out);
    std::vector<std::string> asked;
    g.ev.getref = [&](int page, int row) {
        asked.push_back(subr::str(page) + ":" + subr::str(row));
        return row == 20 ? std::string() : "6" + subr::str(row);
    };
    g.ev.getname = [](int page, int row) { return "In" + subr::str(page) + "." + subr::str(row); };
    g.set_cell(8, col_ref, "513");  // before row 9: never filled
    g.set_cell(9, col_ref, "514");  // has the sum-bus source 986
    g.set_cell(10, col_ref, "515"); // source removed
    g.set_cell(10, 6, "");
    g.set_cell(10, 7, "");
    g.set_cell(20, col_ref, "516"); // main input without a reference
    g.set_cell(30, col_ref, "517");
    g.getunassigned();

    EXPECT_EQ(asked, (std::vector<std::string>{"8:10", "8:20", "8:30"}));
    struct expect {
        int row;
        const char* name;
        const char* ref;
    };
    const expect rows[] = {{8, "Sum Ltf", "985"}, {9, "Sum Rtf", "986"}, {10, "In8.10", "610"},
                           {20, "", ""},          {30, "In8.30", "630"}, {31, "", ""}};
    for (const auto& r : rows) {
        EXPECT_EQ(g.cell(r.row, 6), r.name) << "row " << r.row;
        EXPECT_EQ(g.cell(r.row, 7), r.ref) << "row " << r.row;
    }
}

TEST(Clash, GetcolcheckPacksEightRows) {
    struct case_ {
        int page, first, col;
        int marks_on; // -1: none set by the test
        int expected;
    };
    // clang-format off
    const case_ cases[] = {
        {pg_main_out, 0, 11, -1, 2},
        {pg_main_out, 8, 14, -1, 5},
        {pg_main_out, 0, 9,  -1, 32},
        {pg_mini,     8, 9,  -1, 0},
        {pg_main_out, 8, 15, -1, 2 | 8},
        {pg_mini,     8, 4,  8,  15},   // marks count whatever the cell type; rows past the end are 0
        {pg_main_out, 56, 16, 56, 255},
        {pg_main_out, 64, 9, -1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + subr::str(c.page) + " first " + subr::str(c.first) + " col " +
                     subr::str(c.col));
        auto g = laid_out(c.page);
        if (c.marks_on >= 0)
            for (int r = c.marks_on; r < g.row_count(); ++r)
                g.set_cell_check(r, c.col, true);
        EXPECT_EQ(blocks::getcolcheck(g, c.first, c.col), c.expected);
    }
}

} // namespace
} // namespace orvel
