#include <gtest/gtest.h>

#include "pages/zor_lb.h"

using namespace orvel;

namespace {

struct layout_case {
    int page;
    int rows;
    int columns;
    bool foutput;
    const char* sname;
};

// clang-format off
const layout_case layout_cases[] = {
    {0, 64, 17, true, "Main"},          {1, 64, 17, true, "Alt"},     {2, 12, 17, true, "Mini"},
    {3, 10, 5, true, "Cue Ouput's"},    {4, 2, 4, true, "T/B Ouput's"}, {5, 8, 4, true, ""},
    {6, 10, 4, true, "DownMix"},        {7, 16, 12, true, "DMix Param"}, {8, 64, 6, false, "Main"},
    {9, 64, 6, false, "Alt1"},          {10, 256, 7, false, ""},      {11, 6, 5, false, "Cue Inputs"},
    {12, 6, 4, false, "Talk Inputs"},   {13, 16, 7, true, "inserts"},
};
// clang-format on

} // namespace

TEST(PageLayout, SummaryTable) {
    for (const auto& c : layout_cases) {
        SCOPED_TRACE(c.page);
        zor_lb g(c.page);
        g.Init();
        EXPECT_EQ(g.row_count(), c.rows);
        EXPECT_EQ(g.column_count(), c.columns);
        EXPECT_EQ(g.foutput, c.foutput);
        EXPECT_EQ(g.sname, c.sname);
        EXPECT_EQ(g.format, c.page == 8 ? 3 : -1);
    }
}
