/*
 * Tests how zor_lb pages turn rows into tab-separated lines and back. Each getrow call writes the
 * row at a cursor that Setirow places; getrow returns an empty string when it runs past the last
 * row and puts the cursor back to 0. Putrow either parses a line into a new row or, for a
 * "<Format>" line, sets the page's format. Field 0 of a written line repeats the reference cell,
 * so column c lands in field c+1. Speaker pages write check-mark columns as "X" or a space, and
 * keep marks only in rows below 32.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pages/zor_lb.h"

namespace {

using namespace orvel;

// Splits at each tab and keeps empty fields, so n tabs give n+1 fields: "a\t\tb" gives {"a", "",
// "b"}, and an empty line gives one empty field.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto p = line.find('\t', start);
        out.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

// Stops at the first empty string getrow returns, which also puts the cursor back to 0; the
// round-trip test checks both.
std::vector<std::string> all_rows(zor_lb& page) {
    std::vector<std::string> lines;
    page.Setirow(0);
    for (auto l = page.getrow(); !l.empty(); l = page.getrow())
        lines.push_back(l);
    return lines;
}

// Columns 9 to 15 are the check-mark columns; only speaker pages treat them that way.
bool check_col(int c) {
    return c >= 9 && c <= 15;
}

TEST(RowCodec, WritesTheFirstSpeakerRowFieldByField) {
    zor_lb page(pg_main_out);
    page.Init();
    // Eighteen fields: the empty reference in field 0, then 17 columns.
    const std::vector<std::string> row0{"", "Left", "",  "",  "",  "1", "L", "Sum left", "977",
                                        "", " ",    " ", " ", " ", " ", " ", " ",        ""};
    EXPECT_EQ(fields_of(page.getrow()), row0);
    auto row1 = fields_of(page.getrow());
    ASSERT_EQ(row1.size(), 18u);
    // Only column 11 is marked in row 1; every unmarked check column is written as one space.
    for (int c = 9; c <= 15; ++c)
        EXPECT_EQ(row1[static_cast<std::size_t>(c + 1)], c == 11 ? "X" : " ");
    EXPECT_EQ(page.irow(), 2);
}

TEST(RowCodec, EmptyPageEndsAtOnce) {
    zor_lb page(pg_meters);
    page.Init();
    page.delete_all_rows();
    EXPECT_EQ(page.getrow(), "");
    EXPECT_EQ(page.irow(), 0);
}

// Separators set into a cell by code (a port name, say) must not split the row or the file.
TEST(RowCodec, SeparatorsInACellAreWrittenAsSpaces) {
    zor_lb page(pg_talk_out);
    page.Init();
    page.set_cell(0, 1, "Mod\t1");
    page.set_cell(0, 3, "5\r\n1");
    // A tab, a CR and an LF each become one space, so "5\r\n1" is written as "5  1" with two
    // spaces; field 0 repeats that cell, as column 3 is the reference here.
    EXPECT_EQ(page.getrow(), "5  1\tInternal T/B O/P\tMod 1\t\t5  1");
    // A zero byte is kept, and a separator after one is still a space.
    page.set_cell(0, 2, std::string("a\0b\tc", 5));
    page.Setirow(0);
    // The explicit length of 38 keeps the zero byte inside the expected string.
    EXPECT_EQ(page.getrow(), std::string("5  1\tInternal T/B O/P\tMod 1\ta\0b c\t5  1", 38));
}

// The stereo-mix rows are written from row 8 on, which a "D.Mix" page loaded short does not have.
TEST(RowCodec, CursorPastTheLastRowEndsThePage) {
    zor_lb page(pg_dmix);
    page.Init();
    // Leaves rows 0 to 4, so a cursor at 8 is past the end.
    for (int r = page.last_index(); r >= 5; --r)
        page.remove_row(r);
    page.Setirow(8);
    EXPECT_EQ(page.getrow(), "");
    EXPECT_EQ(page.irow(), 0);
    // Because the previous call reset the cursor, this call writes row 0.
    EXPECT_EQ(page.getrow(), "\tDown Mix Left\t\t\t");
}

// Every page, filled with distinct texts and a pattern of marks, comes back cell for cell.
TEST(RowCodec, EveryPageRoundTrips) {
    for (int p = 0; p < page_count; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        zor_lb page(p);
        page.Init();
        const int n = page.column_count();
        for (int r = 0; r < page.row_count(); ++r)
            for (int c = 0; c < n; ++c) {
                // Marks follow a diagonal pattern in the first 32 rows; every other cell gets a
                // text naming its page, row and column, so a cell moved to another place shows up.
                if (page.speaker_page() && check_col(c))
                    page.set_cell_check(r, c, r < 32 && (r + c) % 3 == 0);
                else
                    page.set_cell(
                        r, c, "p" + std::to_string(p) + " r" + std::to_string(r) + " c" + std::to_string(c));
            }

        auto lines = all_rows(page);
        ASSERT_EQ(static_cast<int>(lines.size()), page.row_count());
        EXPECT_EQ(page.irow(), 0);
        for (std::size_t r = 0; r < lines.size(); ++r) {
            auto f = fields_of(lines[r]);
            ASSERT_EQ(static_cast<int>(f.size()), n + 1);
            EXPECT_EQ(f[0], page.cell(static_cast<int>(r), col_ref));
            // Beyond row 31, check fields are written as a space whatever the mark holds.
            if (page.speaker_page() && r >= 32) {
                for (int c = 9; c <= 15; ++c)
                    EXPECT_EQ(f[static_cast<std::size_t>(c + 1)], " ");
            }
        }

        zor_lb back(p);
        back.Init();
        back.delete_all_rows();
        for (const auto& l : lines)
            back.Putrow(l);
        ASSERT_EQ(back.row_count(), page.row_count());
        for (int r = 0; r < page.row_count(); ++r)
            for (int c = 0; c < n; ++c) {
                if (page.speaker_page() && check_col(c)) {
                    EXPECT_EQ(back.cell_check(r, c), page.cell_check(r, c)) << r << "," << c;
                    if (r < 32) {
                        EXPECT_EQ(back.cell_type_at(r, c), cell_type::check_box) << r << "," << c;
                    }
                } else {
                    EXPECT_EQ(back.cell(r, c), page.cell(r, c)) << r << "," << c;
                }
            }
    }
}

// rows_added of 0 means Putrow read the line as a format line; a format of -1 means it was left as
// set before the call.
struct putrow_case {
    const char* name;
    int page;
    std::string line;
    int rows_added;
    std::int32_t format;
    int col;           // cell to inspect in the added row
    std::string text;  // its expected text
    bool mark = false; // its expected check mark
};

// clang-format off
const putrow_case putrow_cases[] = {
    {"format line",              pg_main_out, "<Format>\t7",                0, 7,  0, ""},
    {"format in lower case",     pg_main_out, "<format>\t5\textra",         0, 5,  0, ""},
    {"format not a number",      pg_main_out, "<Format>\tabc",              0, 0,  0, ""},
    {"name trimmed",             pg_cue_out,  "x\t Left \t",                1, -1, 0, "Left"},
    {"last field keeps spaces",  pg_cue_out,  "x\tA\tB\tC\t Left ",         1, -1, 3, " Left "},
    {"ref from column 3",        pg_cue_out,  "copy\tA\tB\tC\t512",         1, -1, 3, "512"},
    {"line without tab",         pg_cue_out,  "lonely",                     1, -1, 0, ""},
    {"short line",               pg_cue_out,  "x\tA",                       1, -1, 2, ""},
    {"surplus fields dropped",   pg_talk_out, "x\tA\tB\tC\tD\tE\tF",        1, -1, 3, "D"},
    {"lower-case x sets mark",   pg_main_out, "\tA\t\t\t\t\t\t\t\t\tx",     1, -1, 9, "", true},
    {"space clears mark",        pg_main_out, "\tA\t\t\t\t\t\t\t\t\t ",     1, -1, 9, "", false},
    {"dB fields trimmed",        pg_param,    "\t1\t -3.5 \t-6\t",          1, -1, 1, "-3.5"},
};
// clang-format on

TEST(RowCodec, PutrowCases) {
    for (const auto& c : putrow_cases) {
        SCOPED_TRACE(c.name);
        zor_lb page(c.page);
        page.Init();
        page.delete_all_rows();
        // -1 shows whether Putrow wrote the format; "abc" yields 0, so a format that is not a
        // number sets 0 rather than leaving the old value.
        page.format = -1;
        page.Putrow(c.line);
        ASSERT_EQ(page.row_count(), c.rows_added);
        EXPECT_EQ(page.format, c.format);
        if (c.rows_added == 0) continue;
        EXPECT_EQ(page.cell(0, c.col), c.text);
        EXPECT_EQ(page.cell_check(0, c.col), c.mark);
    }
}

TEST(RowCodec, CheckFieldsPastRow32AreDropped) {
    zor_lb page(pg_alt_out);
    page.Init();
    page.delete_all_rows();
    // Field 10 carries column 9's mark; field 9 is plain text for column 8.
    const std::string line = "\tname\t\t\t\t\t\t\t\tX\tX";
    for (int r = 0; r <= 40; ++r)
        page.Putrow(line);
    EXPECT_TRUE(page.cell_check(31, 9));
    EXPECT_EQ(page.cell_type_at(31, 9), cell_type::check_box);
    // Row 32 is the first past the rows that carry marks.
    for (int r : {32, 40}) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(page.cell_check(r, 9));
        EXPECT_EQ(page.cell(r, 9), "");
        EXPECT_NE(page.cell_type_at(r, 9), cell_type::check_box);
    }
}

TEST(RowCodec, EmptyRowsStoreNothingAndReadAndWriteAsBefore) {
    // The pallet and the meters lay out hundreds of empty rows; neither page has check columns.
    for (int p : {int(pg_pallet), int(pg_meters)}) {
        SCOPED_TRACE("page " + std::to_string(p));
        zor_lb page(p);
        page.Init();
        page.delete_all_rows();
        // column_count tabs make column_count+1 empty fields, the form of an empty row.
        const std::string tabs(static_cast<std::size_t>(page.column_count()), '\t');
        page.Putrow(tabs);
        page.add_row("");
        for (int r = 0; r < 2; ++r) {
            // An empty row stores no cells whether it came from Putrow or add_row(""), yet it is
            // written back as the same tabs.
            EXPECT_TRUE(page.rows()[static_cast<std::size_t>(r)].cells.empty());
            EXPECT_EQ(page.row_text(r), tabs);
            EXPECT_EQ(page.cell(r, 1), "");
        }
        // A cell given something later is stored as any other.
        page.set_cell(1, 1, "x");
        // Column 1 is field 2, so "x" follows two tabs and the total tab count stays the same.
        EXPECT_EQ(page.row_text(1), "\t\tx" + tabs.substr(2));
    }
}

} // namespace
