// The page layouts: columns, fixed rows and pre-filled cells of every page, as constant tables.
#include <array>

#include "base/subr.h"
#include "pages/zor_lb.h"

namespace orvel {

namespace {

// One speaker-page column: its heading, its cell type and its alignment. init_speaker applies the
// type only when it differs from normal, and it always applies the alignment.
struct column_def {
    const char* heading;
    cell_type type;
    alignment align;
};

// Short aliases that keep each speaker_columns entry on one line of the table.
constexpr cell_type ed = cell_type::editable;
constexpr cell_type ck = cell_type::check_box;
constexpr cell_type no = cell_type::normal;
constexpr alignment al = alignment::normal;

// clang-format off
constexpr std::array<column_def, 17> speaker_columns{{
    {"Speaker Name", ed, al}, {"OutputLocation", no, al}, {"Chan No.", no, al}, {"Ref", no, al},
    {"Bank", no, alignment::right}, {"Meter", ed, al}, {"Source Name", no, al}, {"Ref", no, al},
    {"Insert", no, al}, {"L.Sur", no, al}, {"R.Sur", no, al}, {"L.Back", no, al}, {"R.Back", no, al},
    {"LFE.Bass", no, al}, {"L.Bass", no, al}, {"R.Bass", no, al}, {"Trim dB", no, al},
}};

// Fixed content of one of the twelve sum-bus rows on the speaker pages. name goes in column 0,
// meter in col_meter, source in col_source_name and source_ref in col_source_ref.
struct speaker_row {
    const char* name;
    const char* meter;
    const char* source;
    const char* source_ref;
};

// Rows 0 to 11 in display order. The source refs run from "977" for Left up to "988" for R Top B.
// Rows 10 and 11 have their name, meter and source cells rewritten by bassm, but their ref is
// kept.
constexpr std::array<speaker_row, 12> speaker_rows{{
    {"Left", "L", "Sum left", "977"},       {"L.rear", "Lb", "Sum Lb", "978"},
    {"Centre", "C", "Sum Center", "979"},   {"R.rear", "Rb", "Sum Rb", "980"},
    {"Right", "R", "Sum Right", "981"},     {"Ls", "Ls", "Sum Ls", "982"},
    {"Rs", "Rs", "Sum Rs", "983"},          {"LFE", "LFE", "Sum Lfe", "984"},
    {"L Top F", "Ltf", "Sum Ltf", "985"},   {"R Top F", "Rtf", "Sum Rtf", "986"},
    {"L Top B", "Ltb", "Sum Ltb", "987"},   {"R Top B", "Rtb", "Sum Rtb", "988"},
}};

// Twelve headings for the Param page, in column order. Index 3 is a single-space heading for the
// narrow 40-pixel spacer column.
constexpr std::array<const char*, 12> param_headings{
    "Channel Name", "S.Lft dB", "S.Rgt dB", " ", "D.Mix Left dB", "D.Mix Lb dB", "D.Mix Ctr dB",
    "D.Mix Rb dB", "D.Mix Rgt dB", "D.Mix Ls dB", "D.Mix Rs dB", "D.Mix LFE dB"};

constexpr std::array<const char*, 7> pallet_headings{
    "Name", "Format", "Chan Name", "In Location", "In Chan", "In Ref", "Fmt"};

constexpr std::array<const char*, 7> insert_headings{
    "Name", "In Location", "In Chan", "In Ref", "Out Location", "Out Chan", "Out Ref"};

// Row names of the Meters page, one row per entry, added from row 0 (rowMeter).
constexpr std::array<const char*, 8> meter_rows{
    "Meter Left", "Meter Lb", "Meter C", "Meter Rb", "Meter Right", "Meter Ls", "Meter Rs", "Meter LFE"};

constexpr std::array<const char*, 10> dmix_rows{
    "Down Mix Left", "Down Mix Lb", "Down Mix Centre", "Down Mix Rb", "Down Mix Right",
    "Down Mix Ls", "Down Mix Rs", "Down Mix LFE", "Stereo Left Mix", "Stereo Right Mix"};

constexpr std::array<const char*, 6> talk_in_rows{
    "Internal Talkback I/P", "External Talkback I/P", "Listen I/P 1(left)", "Listen I/P 2(right)",
    "AFL I/P L", "AFL I/P R"};
// clang-format on

constexpr int column_counts[page_count] = {17, 17, 17, 5, 4, 4, 4, 12, 6, 6, 7, 5, 4, 7};

// Widths of the 17 speaker columns. The two tables differ only at columns 14 and 15 (L.Bass and
// R.Bass): 50 each here, and 0 in the "off" table, which hides those columns while bass management
// is off.
constexpr const char* widths_bassm_on = "150,140,90,40,40,60,100,40,50,50,50,50,50,55,50,50,60";
constexpr const char* widths_bassm_off = "150,140,90,40,40,60,100,40,50,50,50,50,50,55,0,0,60";

} // namespace

// Builds the current page's layout from scratch. The batch object lives until Init returns, so it
// covers every change below, including the early return for the pallet page.
void zor_lb::Init() {
    batch hold(*this);
    // The column count comes from column_counts only when page_ is a valid index. Otherwise the
    // current count is kept.
    if (page_ >= 0 && page_ < page_count) set_column_count(column_counts[page_]);
    // There must be at least four columns, because headings 0 to 3 are set next on every page
    // except the pallet.
    if (column_count() < 4) set_column_count(4);

    set_heading(0, "Name");
    // foutput starts false on each call. Only the cases below that set it true leave it true, so a
    // re-run for an input page clears it.
    foutput = false;
    // Rows are cleared before any add_row. Because of this, every later set_cell(r, ...) can take
    // the r-th added row to be row r.
    delete_all_rows();
    if (page_ == pg_pallet) {
        Init_pallet();
        return;
    }
    set_column_type(0, cell_type::editable);
    set_heading(1, "Location");
    set_heading(2, "Chan No.");
    set_heading(3, "Ref");

    switch (page_) {
    case pg_main_out:
    case pg_alt_out:
    case pg_mini:
        sname = page_ == pg_main_out ? "Main" : page_ == pg_alt_out ? "Alt" : "Mini";
        init_speaker();
        break;
    case pg_cue_out:
        // The cue-out rows are pairs: Studio L/S at rows 0 and 1 (rowsls), Cue 1 and 2 at rows 2
        // to 5 (rowcue = 2), headphones at 6 and 7, and engineer phones at 8 and 9. add_row's
        // result is used as the row index. Column 4 gets a short tag on the left row of each pair
        // (SLS, Q1, Q2, H/P), and the engineer pair gets none.
        sname = "Cue Ouput's";
        foutput = true;
        set_column_widths("200,120,80,200,200");
        set_heading(col_orvel_name, "Orvel Name");
        set_column_type(col_orvel_name, cell_type::editable);
        rowsls = 0;
        rowcue = 2;
        set_cell(add_row("Studio L/S O/P Left"), 4, "SLS");
        add_row("Studio L/S O/P Right");
        for (int i = 1; i <= 2; ++i) {
            set_cell(add_row("Cue O/P " + subr::str(i) + " Left"), 4, "Q" + subr::str(i));
            add_row("Cue O/P " + subr::str(i) + " Right");
        }
        set_cell(add_row("Headphone O/P Left"), 4, "H/P");
        add_row("Headphone O/P Right");
        add_row("Engineer Phones O/P Left");
        add_row("Engineer Phones O/P Right");
        break;
    case pg_talk_out:
        sname = "T/B Ouput's";
        foutput = true;
        set_column_widths("120,120,80,*");
        rowTalkback = 0;
        add_row("Internal T/B O/P");
        add_row("External T/B O/P");
        break;
    case pg_meters:
        foutput = true;
        set_column_widths("120,120,80,*");
        // The eight meter rows start at row 0. This case sets no sname, so the previous value
        // stays.
        rowMeter = 0;
        for (const char* name : meter_rows)
            add_row(name);
        break;
    case pg_dmix:
        sname = "DownMix";
        set_horizontal_scroll(true);
        foutput = true;
        set_column_widths("150,140,80,80");
        for (const char* name : dmix_rows)
            add_row(name);
        break;
    case pg_param:
        sname = "DMix Param";
        foutput = true;
        set_horizontal_scroll(true);
        set_column_widths("150,80,80,40,80,80,80,80,80,80,80,80,80");
        // Columns 1 to 11 are centred, and column 0 (the channel name) keeps its alignment. The 16
        // rows are named "1" to "16".
        for (int c = 1; c <= 11; ++c)
            set_column_alignment(c, alignment::centre);
        for (int c = 0; c < 12; ++c)
            set_heading(c, param_headings[static_cast<std::size_t>(c)]);
        for (int i = 1; i <= 16; ++i)
            add_row(subr::str(i));
        break;
    case pg_main_in:
    case pg_alt_in:
        // For Alt I/P the name is "Alt" followed by page_ minus 8 written as a number.
        sname = page_ == pg_main_in ? "Main" : "Alt" + subr::str(page_ - 8);
        set_column_widths("110,110,80,80,40,60");
        // Init_input adds rows 0 to 11. The loop then adds rows 12 to 63, so the page has 64 rows.
        // Those rows are unnamed on Main I/P and named by their row number on Alt I/P.
        Init_input();
        for (int r = 12; r < 64; ++r)
            add_row(page_ == pg_alt_in ? subr::str(r) : std::string());
        // Bank is the row divided by 8, plus 1. Row 8 gives 2 and row 63 gives 8. Rows 8 to 11 are
        // rewritten with the "2" that Init_input already put there.
        for (int r = 8; r < 64; ++r)
            set_cell(r, 4, subr::str(r / 8 + 1));
        // Only Main I/P sets format. On Alt I/P it keeps whatever value it had.
        if (page_ == pg_main_in) format = 3;
        break;
    case pg_cue_in:
        sname = "Cue Inputs";
        set_column_widths("200,200,200,200,200");
        set_heading(col_orvel_name, "Orvel Name");
        set_column_type(col_orvel_name, cell_type::editable);
        // Three stereo pairs at rows 0 to 5. The left row of each pair is tagged in column 4, for
        // example "Q1in" on row 0 and "Q3in" on row 4.
        rowcue = 0;
        for (int i = 1; i <= 3; ++i) {
            set_cell(add_row("Cue I/P " + subr::str(i) + " Left"), 4, "Q" + subr::str(i) + "in");
            add_row("Cue I/P " + subr::str(i) + " Right");
        }
        break;
    case pg_talk_in:
        sname = "Talk Inputs";
        set_column_widths("200,200,200,*");
        // Rows follow talk_in_rows: talkback inputs at rows 0 and 1, and the two listen inputs at
        // rows 2 and 3 (rowListen). The AFL rows come last.
        rowTalkback = 0;
        rowListen = 2;
        for (const char* name : talk_in_rows)
            add_row(name);
        break;
    case pg_inserts:
        sname = "inserts";
        foutput = true;
        set_column_widths("110,110,80,80,110,80,80");
        for (int c = 0; c < 7; ++c)
            set_heading(c, insert_headings[static_cast<std::size_t>(c)]);
        for (int i = 1; i <= 16; ++i)
            add_row(subr::str(i));
        break;
    default:
        break;
    }
}

// Lays out the Main Out, Alt Out and Mini pages. It expects Init to have just cleared the rows.
void zor_lb::init_speaker() {
    for (int c = 0; c < 17; ++c) {
        const auto& entry = speaker_columns[static_cast<std::size_t>(c)];
        set_heading(c, entry.heading);
        if (entry.type != cell_type::normal) set_column_type(c, entry.type);
        set_column_alignment(c, entry.align);
    }
    // Columns 14 and 15 start at width 0, so the bass columns are hidden until bassm(true). Column
    // 8 is 150 wide here but 50 in both bassm width tables, so the first bassm call after Init
    // narrows it.
    set_column_widths("150,140,90,40,40,60,100,40,150,50,50,50,50,55,0,0,60");
    foutput = true;

    // add_row followed by set_cell(r, ...) only targets the new row because the table was empty
    // when this loop began. Bank "1" goes only on rows 0 to 7.
    for (int r = 0; r < 12; ++r) {
        const auto& entry = speaker_rows[static_cast<std::size_t>(r)];
        add_row(entry.name);
        set_cell(r, col_meter, entry.meter);
        set_cell(r, col_source_name, entry.source);
        set_cell(r, col_source_ref, entry.source_ref);
        if (r < 8) set_cell(r, col_bank, "1");
    }

    // Main Out and Alt Out grow to 64 rows with placeholder names "x1" to "x52".
    if (page_ == pg_main_out || page_ == pg_alt_out) {
        for (int i = 1; i <= 52; ++i)
            add_row("x" + subr::str(i));
        // Only rows 0 to 31 get check boxes in the flag columns, cell by cell. Rows 32 to 63 keep
        // plain cells there.
        for (int r = 0; r < 32; ++r)
            for (int c = first_flag_column; c <= last_flag_column; ++c)
                set_cell_type(r, c, cell_type::check_box);
        // Rows 8 to 63 get banks 2 to 8, eight rows per bank; for example, rows 56 to 63 are bank
        // 8. Rows 0 to 7 keep the "1" set above.
        for (int r = 8; r < 64; ++r)
            set_cell(r, col_bank, subr::str(r / 8 + 1));
        // The four top speakers (rows 8 to 11) start assigned alternately to L.Bass and R.Bass.
        // This is done on Main Out and Alt Out only.
        set_cell_check(8, col_lbass, true);
        set_cell_check(9, col_rbass, true);
        set_cell_check(10, col_lbass, true);
        set_cell_check(11, col_rbass, true);
    } else {
        // Mini has only its twelve fixed rows, so whole flag columns are made check-box columns
        // instead of single cells. Rows 8 to 11 there have no bank and no bass checks.
        for (int c = first_flag_column; c <= last_flag_column; ++c)
            set_column_type(c, cell_type::check_box);
    }

    // These defaults apply to all three speaker pages: L.rear (row 1) to L.Back, R.rear (row 3) to
    // R.Back, Ls (row 5) to L.Sur, Rs (row 6) to R.Sur, and LFE (row 7) to LFE.Bass.
    set_cell_check(1, col_lback, true);
    set_cell_check(3, col_rback, true);
    set_cell_check(5, col_lsur, true);
    set_cell_check(6, col_rsur, true);
    set_cell_check(7, col_lfe_bass, true);
}

// Adds the first twelve input rows, unnamed, with bank "1" for rows 0 to 7 and "2" for rows 8 to
// 11. The caller adds the rest.
void zor_lb::Init_input() {
    set_heading(col_bank, "Bank");
    set_column_alignment(col_bank, alignment::right);
    set_heading(col_meter, "Meter");
    set_column_type(col_meter, cell_type::editable);
    for (int r = 0; r < 12; ++r)
        set_cell(add_row(), col_bank, r < 8 ? "1" : "2");
}

// Sets up the pallet: seven columns with column 0 editable and 256 empty rows. It runs after Init
// has cleared the rows, and it replaces the "Name" heading Init set on column 0 with the same
// text.
void zor_lb::Init_pallet() {
    set_column_widths("110,80,110,110,80,60,35");
    set_column_type(0, cell_type::editable);
    for (int c = 0; c < 7; ++c)
        set_heading(c, pallet_headings[static_cast<std::size_t>(c)]);
    for (int r = 0; r < 256; ++r)
        add_row();
}

// Turns bass management on or off. A call with the current state does nothing. The flag is stored
// even when the table is not touched.
void zor_lb::bassm(bool on) {
    if (on == fbassm) return;
    fbassm = on;
    // The table is rewritten only on a speaker page with at least 12 rows, because rows 10 and 11
    // are edited below.
    if (!speaker_page() || row_count() <= 11) return;
    batch hold(*this);
    // When on, rows 10 and 11 become the Lbm and Rbm feeds and the bass columns are shown. When
    // off, they are renamed Spare, with meters S-3 and S-4, and the bass columns are hidden.
    // Neither branch restores the L Top B and R Top B names that init_speaker gave them.
    if (on) {
        set_column_widths(widths_bassm_on);
        set_cell(10, 0, "Lbm");
        set_cell(10, col_meter, "Lbm");
        set_cell(10, col_source_name, "Sum Lbm");
        set_cell(11, 0, "Rbm");
        set_cell(11, col_meter, "Rbm");
        set_cell(11, col_source_name, "Sum Rbm");
    } else {
        set_column_widths(widths_bassm_off);
        set_cell(10, 0, "Spare");
        set_cell(10, col_meter, "S-3");
        set_cell(10, col_source_name, "Sum S-3");
        set_cell(11, 0, "Spare");
        set_cell(11, col_meter, "S-4");
        set_cell(11, col_source_name, "Sum S-4");
    }
}

} // namespace orvel
