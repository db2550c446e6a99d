/*
 * Checks the layout that zor_lb::Init gives each of the 14 page numbers. It covers row and column
 * counts, the output flag, the default name and format, headings, cell types, preset cells and
 * check marks, and column widths. The two tables drive loop tests. The other tests pick single
 * cells that show a rule, such as bank numbers rising every eight rows. Init must run before any
 * cell is read. A second Init lays the cells out afresh but keeps sname, irow and format. bassm
 * rewrites rows 10 and 11 and changes column widths.
 */
#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "pages/zor_lb.h"

using namespace orvel;

namespace {

// Expected state after Init for one page number. An empty sname means the page's name is expected
// to be the empty string.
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

// The named columns the rules and blocks use, against the headings the pages show.
struct named_column_case {
    int page;
    int column;
    const char* heading;
};

// first_flag_column and last_flag_column resolve to the L.Sur and R.Bass headings, which ties the
// check-column range used by the rules to the columns the pages show.
const named_column_case named_columns[] = {
    {pg_main_out, col_bank, "Bank"},          {pg_main_out, col_meter, "Meter"},
    {pg_main_out, col_source_name, "Source Name"}, {pg_main_out, col_source_ref, "Ref"},
    {pg_main_out, col_insert, "Insert"},      {pg_main_out, col_lsur, "L.Sur"},
    {pg_main_out, col_rsur, "R.Sur"},         {pg_main_out, col_lback, "L.Back"},
    {pg_main_out, col_rback, "R.Back"},       {pg_main_out, col_lfe_bass, "LFE.Bass"},
    {pg_main_out, col_lbass, "L.Bass"},       {pg_main_out, col_rbass, "R.Bass"},
    {pg_main_out, col_trim, "Trim dB"},       {pg_main_out, first_flag_column, "L.Sur"},
    {pg_mini, last_flag_column, "R.Bass"},    {pg_main_in, col_bank, "Bank"},
    {pg_alt_in, col_meter, "Meter"},          {pg_pallet, col_pallet_name, "Name"},
    {pg_pallet, col_pallet_format, "Format"}, {pg_pallet, col_pallet_chan_name, "Chan Name"},
    {pg_pallet, col_pallet_in_location, "In Location"}, {pg_pallet, col_pallet_in_chan, "In Chan"},
    {pg_pallet, col_pallet_in_ref, "In Ref"}, {pg_pallet, col_pallet_fmt, "Fmt"},
    {pg_inserts, col_send_location, "Out Location"}, {pg_inserts, col_send_chan, "Out Chan"},
    {pg_inserts, col_send_ref, "Out Ref"},    {pg_cue_out, col_orvel_name, "Orvel Name"},
    {pg_cue_in, col_orvel_name, "Orvel Name"},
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
        // Only page 8 starts with format 3; every other page starts at -1, including the second
        // input page 9.
        EXPECT_EQ(g.format, c.page == 8 ? 3 : -1);
    }
}

TEST(PageLayout, NamedColumnsMatchTheirHeadings) {
    for (const auto& c : named_columns) {
        SCOPED_TRACE(c.heading);
        zor_lb g(c.page);
        g.Init();
        EXPECT_EQ(g.heading(c.column), c.heading) << "page " << c.page << ", column " << c.column;
    }
}

TEST(PageLayout, SpeakerPagesCheckBoxesBanksAndMarks) {
    zor_lb main_out(0);
    main_out.Init();
    // Column 9 is a check box on row 31 but not on row 32, so on the main output page the check
    // boxes stop after the first 32 rows.
    EXPECT_EQ(main_out.cell_type_at(31, 9), cell_type::check_box);
    EXPECT_EQ(main_out.cell_type_at(32, 9), cell_type::normal);
    // Bank numbers in column 4 fit row / 8 + 1: row 8 gives 2 and row 63 gives 8. Column 7 rises
    // by one per row, from 977 on row 0 to 988 on row 11.
    EXPECT_EQ(main_out.cell(63, 0), "x52");
    EXPECT_EQ(main_out.cell(63, 4), "8");
    EXPECT_EQ(main_out.cell(8, 4), "2");
    EXPECT_EQ(main_out.cell(0, 7), "977");
    EXPECT_EQ(main_out.cell(11, 7), "988");
    // Columns 14 and 15 start with width 0 until bass management is switched on.
    EXPECT_EQ(main_out.column_widths(), "150,140,90,40,40,60,100,40,150,50,50,50,50,55,0,0,60");

    // Check marks that Init sets, as (row, column) pairs; every other check cell of rows 0..11 is clear.
    const std::pair<int, int> marks[] = {{1, 11}, {3, 12}, {5, 9},   {6, 10}, {7, 13},
                                         {8, 14}, {9, 15}, {10, 14}, {11, 15}};
    // Scans the flag columns 9..15 over rows 0..11. A cell listed in marks must be checked and
    // every other must be clear; for example (5, 9) is set but (5, 10) is not.
    for (int r = 0; r < 12; ++r)
        for (int c = 9; c <= 15; ++c) {
            bool expected =
                std::find(std::begin(marks), std::end(marks), std::make_pair(r, c)) != std::end(marks);
            EXPECT_EQ(main_out.cell_check(r, c), expected) << r << "," << c;
        }

    // On the mini page every flag cell of rows 0..11 is a check box, and rows 8..11 carry no bank.
    // (8, 14), which is checked on the main page, is clear here, while (7, 13) is checked on both.
    zor_lb mini(2);
    mini.Init();
    for (int r = 0; r < 12; ++r)
        for (int c = 9; c <= 15; ++c)
            EXPECT_EQ(mini.cell_type_at(r, c), cell_type::check_box);
    for (int r = 8; r < 12; ++r)
        EXPECT_EQ(mini.cell(r, 4), "");
    EXPECT_FALSE(mini.cell_check(8, 14));
    EXPECT_TRUE(mini.cell_check(7, 13));
}

TEST(PageLayout, InputPagesAndRowNames) {
    zor_lb main_in(8), alt_in(9);
    main_in.Init();
    alt_in.Init();
    // The alternate input page names rows by index from row 12 on, while the main input page
    // leaves row 12 unnamed. Banks again follow row / 8 + 1: row 7 gives 1 and row 11 gives 2.
    EXPECT_EQ(alt_in.cell(12, 0), "12");
    EXPECT_EQ(alt_in.cell(63, 0), "63");
    EXPECT_EQ(main_in.cell(12, 0), "");
    EXPECT_EQ(main_in.cell(7, 4), "1");
    EXPECT_EQ(main_in.cell(11, 4), "2");
    EXPECT_EQ(main_in.cell(63, 4), "8");
    EXPECT_EQ(main_in.heading(5), "Meter");
    EXPECT_EQ(main_in.column_type(5), cell_type::editable);

    zor_lb cue_out(3), cue_in(11), talk_in(12), param(7), inserts(13), pallet(10);
    for (auto* g : {&cue_out, &cue_in, &talk_in, &param, &inserts, &pallet})
        g->Init();
    // Cue output rows come in left/right pairs: row 4 is the left channel of cue output 2 with
    // label Q2, and row 6 is labelled H/P.
    EXPECT_EQ(cue_out.cell(4, 0), "Cue O/P 2 Left");
    EXPECT_EQ(cue_out.cell(4, 4), "Q2");
    EXPECT_EQ(cue_out.cell(6, 4), "H/P");
    EXPECT_EQ(cue_out.marks().rowcue, 2);
    EXPECT_EQ(cue_in.cell(4, 4), "Q3in");
    EXPECT_EQ(cue_in.cell(5, 0), "Cue I/P 3 Right");
    EXPECT_EQ(talk_in.cell(3, 0), "Listen I/P 2(right)");
    EXPECT_EQ(talk_in.marks().rowListen, 2);
    EXPECT_EQ(param.heading(3), " ");
    EXPECT_EQ(param.cell(15, 0), "16");
    EXPECT_EQ(param.column_alignment(11), alignment::centre);
    EXPECT_EQ(inserts.heading(6), "Out Ref");
    EXPECT_EQ(pallet.heading(6), "Fmt");
    EXPECT_EQ(pallet.column_type(0), cell_type::editable);
}

// Init resets cells and the bass-management mark, undoing set_cell and bassm. It leaves sname and
// irow as the caller set them, and a second Init still gives 8 rows, not 16.
TEST(PageLayout, InitKeepsUntouchedPropertiesAndRepeats) {
    zor_lb meters(5);
    meters.Init();
    meters.sname = "Mine";
    meters.Setirow(3);
    meters.bassm(true);
    meters.set_cell(0, 0, "changed");
    meters.Init();
    EXPECT_EQ(meters.row_count(), 8);
    EXPECT_EQ(meters.cell(0, 0), "Meter Left");
    EXPECT_EQ(meters.sname, "Mine");
    EXPECT_EQ(meters.irow(), 3);
    EXPECT_FALSE(meters.marks().fbassm); // laid out afresh: no bass management

    zor_lb alt_in(9);
    alt_in.format = 5;
    // A format set before Init survives it, even though page 9's own default is -1.
    alt_in.Init();
    EXPECT_EQ(alt_in.format, 5);
}

TEST(PageLayout, BassManagementSwitchesRowsTenAndEleven) {
    zor_lb g(0);
    g.Init();
    g.bassm(true);
    EXPECT_EQ(g.cell(10, 0), "Lbm");
    EXPECT_EQ(g.cell(11, 5), "Rbm");
    EXPECT_EQ(g.cell(11, 6), "Sum Rbm");
    EXPECT_EQ(g.column_widths(), "150,140,90,40,40,60,100,40,50,50,50,50,50,55,50,50,60");

    g.set_cell(10, 0, "edited");
    // Calling bassm with the value it already holds does not rewrite rows 10 and 11, so the edited
    // cell stays.
    g.bassm(true); // same value: nothing changes
    EXPECT_EQ(g.cell(10, 0), "edited");

    // Switching off writes Spare labels and the S-3/S-4 source names back to rows 10 and 11. Row
    // 10, column 7 reads 987, the same 977 + row that Init gives.
    g.bassm(false);
    EXPECT_EQ(g.cell(10, 0), "Spare");
    EXPECT_EQ(g.cell(11, 0), "Spare");
    EXPECT_EQ(g.cell(10, 5), "S-3");
    EXPECT_EQ(g.cell(11, 6), "Sum S-4");
    EXPECT_EQ(g.cell(10, 7), "987");
    // Compared with Init, column 8 keeps width 50 once bassm has run, while columns 14 and 15 go
    // back to 0.
    EXPECT_EQ(g.column_widths(), "150,140,90,40,40,60,100,40,50,50,50,50,50,55,0,0,60");

    zor_lb cue(3);
    cue.Init();
    // On the cue output page bassm sets the fbassm mark, and row 9 still shows its Init label.
    cue.bassm(true);
    EXPECT_TRUE(cue.marks().fbassm);
    EXPECT_EQ(cue.cell(10 - 1, 0), "Engineer Phones O/P Right");
}
