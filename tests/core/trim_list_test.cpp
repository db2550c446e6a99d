#include <stdexcept>

#include <gtest/gtest.h>

#include "blocks/page_fields.h"
#include "pages/trim_listbox.h"
#include "pages/zor_lb.h"

using namespace orvel;

TEST(TrimList, OpensWithTheNamedTrims) {
    trim_listbox list;
    ASSERT_EQ(list.row_count(), 24);
    EXPECT_EQ(list.heading(0), "Name");
    EXPECT_EQ(list.heading(1), "Trim Val");
    // clang-format off
    const char* const names[] = {
        "SLS",     "Cue 1",   "Cue 2",   "H/P\xE2\x88\x82", "Not used", "Int Talk", "Ext Talk", "Listen 1",
        "Listen 2", "AFL",    "Dim",     "Main I/P",        "Alt I/P",  "I/P 1",    "I/P 2",    "I/P 3",
        "I/P 4",   "Sum",     "Mono",    "5.1 Sur",         "7.1 Sur",  "Cal A",    "Cal B",    "User Sur"};
    // clang-format on
    for (int r = 0; r < list.row_count(); ++r) {
        EXPECT_EQ(list.cell(r, 0), names[r]);
        EXPECT_EQ(list.cell(r, 1), "");
        EXPECT_EQ(list.gettrim(r), 255);
    }
    EXPECT_THROW((void)list.cell(24, 0), std::out_of_range);
    EXPECT_THROW((void)list.cell(0, 2), std::out_of_range);

    list.set_cell(5, 1, "9");
    list.Open();
    EXPECT_EQ(list.cell(5, 1), "");
}

TEST(TrimList, GettrimOnListAndPage) {
    struct trim_case {
        const char* text;
        int trim;
    };
    const trim_case cases[] = {{"", 255},   {"0", 0},    {"14", 14}, {"255", 255},
                               {"300", 44}, {"-1", 255}, {"x", 0}};
    trim_listbox list;
    zor_lb page(0);
    page.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        list.set_cell(7, 1, c.text);
        page.set_cell(5, 16, c.text);
        EXPECT_EQ(list.gettrim(7), c.trim);
        EXPECT_EQ(blocks::gettrim(page, 5), c.trim);
    }
    for (int row : {-1, 24})
        EXPECT_EQ(list.gettrim(row), 255);
    EXPECT_EQ(blocks::gettrim(page, 64), 255);
}
