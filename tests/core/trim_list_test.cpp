/*
 * These tests cover the trim list and the trim cells of the speaker pages. The list opens with 24
 * named rows, no trim values and two headings. `gettrim` turns cell text into the number sent, and
 * `typed_trim` decides which typed text is stored. The list's `Edit_trim` and the page's
 * `Event_CellEdit` must accept or refuse a typed trim alike, reporting through the list's `status`
 * signal and the page's `ev.status` hook.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pages/trim_listbox.h"
#include "pages/zor_lb.h"
#include "blocks/page_fields.h"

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
        // An empty trim cell reads as 255.
        EXPECT_EQ(list.gettrim(r), 255);
    }
    // A row or column past the last one throws `out_of_range`.
    EXPECT_THROW((void)list.cell(24, 0), std::out_of_range);
    EXPECT_THROW((void)list.cell(0, 2), std::out_of_range);

    list.set_cell(5, 1, "9");
    // `Open` clears a trim typed before it, so row 5's "9" is gone afterwards.
    list.Open();
    EXPECT_EQ(list.cell(5, 1), "");
}

TEST(TrimList, GettrimOnListAndPage) {
    struct trim_case {
        const char* text;
        int trim;
    };
    // Empty text and "-1" read as 255, 300 comes out as 44 (300 − 256), and non-numeric text reads
    // as 0. The same mapping must hold for the list and for a page.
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
    // Rows outside the list read as 255 instead of throwing, unlike `cell`.
    for (int row : {-1, 24})
        EXPECT_EQ(list.gettrim(row), 255);
    EXPECT_EQ(blocks::gettrim(page, 64), 255);
}

// An accepted trim is stored without outer blanks or leading zeros, and blank text stores "".
// Signs, fractions, inner blanks and values over 254 are refused. "4294967340" is 2^32 + 44, so it
// must be refused rather than wrapped to 44.
TEST(TrimList, TypedTrimsAreEmptyOrAWholeNumberUpTo254) {
    struct typed_case {
        const char* typed;
        const char* stored; ///< nullptr: refused
    };
    // clang-format off
    const typed_case cases[] = {
        {"", ""},        {"   ", ""},      {"0", "0"},        {"14", "14"},      {"254", "254"},
        {" 12 ", "12"},  {"007", "7"},     {"0000000000254", "254"},
        {"255", nullptr},  {"300", nullptr},  {"-1", nullptr},   {"+5", nullptr},   {"1.5", nullptr},
        {"12a", nullptr},  {"loud", nullptr}, {"1 2", nullptr},  {"4294967340", nullptr},
    };
    // clang-format on
    trim_listbox list;
    zor_lb page(pg_alt_out);
    page.Init();
    std::vector<std::string> said;
    // The list reports through a signal, while the page reports through a plain callback. Both
    // push into the same vector, so their order can be compared.
    list.status.connect([&](const std::string& text) { said.push_back(text); });
    page.ev.status = [&](const std::string& text) { said.push_back(text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto trim = typed_trim(c.typed);
        ASSERT_EQ(trim.has_value(), c.stored != nullptr);
        if (trim) {
            EXPECT_EQ(*trim, c.stored);
        }

        // The list and the page take a typed trim alike; a refused one leaves the cell as it was and
        // says why, an accepted one clears the word.
        list.set_cell(2, 1, "9");
        page.set_cell(4, col_trim, "9");
        said.clear();
        EXPECT_EQ(list.Edit_trim(2, c.typed), c.stored != nullptr);
        EXPECT_EQ(page.Event_CellEdit(4, col_trim, c.typed), c.stored != nullptr);
        EXPECT_EQ(list.cell(2, 1), c.stored ? c.stored : "9");
        EXPECT_EQ(page.cell(4, col_trim), c.stored ? c.stored : "9");
        const std::string refusal = std::string(" \"") + c.typed +
                                    "\" refused: a trim is a whole number from 0 to 254, or empty for none";
        const std::vector<std::string> words =
            c.stored ? std::vector<std::string>{"", ""}
                     : std::vector<std::string>{"Trim Val" + refusal, "Trim dB" + refusal};
        // Each editor reports once per edit: "" after an accepted trim, or the refusal prefixed by
        // its own column heading.
        EXPECT_EQ(said, words);
    }
    // `Edit_trim` past the last row throws, where `gettrim` returns 255.
    EXPECT_THROW(list.Edit_trim(24, "1"), std::out_of_range);
    // Other cells take what is typed as it is; the trim column is typed into on every speaker page.
    EXPECT_TRUE(page.Event_CellEdit(4, col_name, "Loud 300"));
    EXPECT_EQ(page.cell(4, col_name), "Loud 300");
    // On each speaker page, the first and last rows of the trim column are editable and headed
    // "Trim dB".
    for (int p : {pg_main_out, pg_alt_out, pg_mini}) {
        zor_lb g(p);
        g.Init();
        EXPECT_EQ(g.heading(col_trim), "Trim dB");
        EXPECT_EQ(g.cell_type_at(0, col_trim), cell_type::editable);
        EXPECT_EQ(g.cell_type_at(g.last_index(), col_trim), cell_type::editable);
    }
}
