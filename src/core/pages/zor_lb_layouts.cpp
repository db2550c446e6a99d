// The page layouts: columns, fixed rows and pre-filled cells of every page, as constant tables.
#include <array>
#include <span>

#include "base/subr.h"
#include "pages/zor_lb.h"

namespace orvel {

namespace {

// One column of the speaker pages: its heading, its cell type and its alignment.
struct column_def {
    const char* heading;
    cell_type type;
    alignment align;
};

// These short aliases keep each entry of the tables below on one line.
constexpr cell_type ed = cell_type::editable;
constexpr cell_type no = cell_type::normal;
constexpr alignment al = alignment::normal;

// clang-format off
constexpr std::array<column_def, 17> speaker_columns{{
    {"Speaker Name", ed, al}, {"OutputLocation", no, al}, {"Chan No.", no, al}, {"Ref", no, al},
    {"Bank", no, alignment::right}, {"Meter", ed, al}, {"Source Name", no, al}, {"Ref", no, al},
    {"Insert", no, al}, {"L.Sur", no, al}, {"R.Sur", no, al}, {"L.Back", no, al}, {"R.Back", no, al},
    {"LFE.Bass", no, al}, {"L.Bass", no, al}, {"R.Bass", no, al}, {"Trim dB", ed, al},
}};

// The values put into one fixed speaker row: its name, its meter name, its source name and its
// source Ref.
struct speaker_row {
    const char* name;
    const char* meter;
    const char* source;
    const char* source_ref;
};

// These are rows 0 to 11 of every speaker page. Rows 10 and 11 are renamed by bassm.
constexpr std::array<speaker_row, 12> speaker_rows{{
    {"Left", "L", "Sum left", "977"},       {"L.rear", "Lb", "Sum Lb", "978"},
    {"Centre", "C", "Sum Center", "979"},   {"R.rear", "Rb", "Sum Rb", "980"},
    {"Right", "R", "Sum Right", "981"},     {"Ls", "Ls", "Sum Ls", "982"},
    {"Rs", "Rs", "Sum Rs", "983"},          {"LFE", "LFE", "Sum Lfe", "984"},
    {"L Top F", "Ltf", "Sum Ltf", "985"},   {"R Top F", "Rtf", "Sum Rtf", "986"},
    {"L Top B", "Ltb", "Sum Ltb", "987"},   {"R Top B", "Rtb", "Sum Rtb", "988"},
}};

// There are twelve headings, one for each column of the Param page. Column 3 gets a blank heading.
constexpr std::array<const char*, 12> param_headings{
    "Channel Name", "S.Lft dB", "S.Rgt dB", " ", "D.Mix Left dB", "D.Mix Lb dB", "D.Mix Ctr dB",
    "D.Mix Rb dB", "D.Mix Rgt dB", "D.Mix Ls dB", "D.Mix Rs dB", "D.Mix LFE dB"};

// Pallet headings replace the common headings, because the Pallet page has none of its own in the
// layouts table.
constexpr std::array<const char*, 7> pallet_headings{
    "Name", "Format", "Chan Name", "In Location", "In Chan", "In Ref", "Fmt"};

constexpr std::array<const char*, 7> insert_headings{
    "Name", "In Location", "In Chan", "In Ref", "Out Location", "Out Chan", "Out Ref"};

// There is one row per meter. The Meter's page has no other rows.
constexpr std::array<const char*, 8> meter_rows{
    "Meter Left", "Meter Lb", "Meter C", "Meter Rb", "Meter Right", "Meter Ls", "Meter Rs", "Meter LFE"};

constexpr std::array<const char*, 10> dmix_rows{
    "Down Mix Left", "Down Mix Lb", "Down Mix Centre", "Down Mix Rb", "Down Mix Right",
    "Down Mix Ls", "Down Mix Rs", "Down Mix LFE", "Stereo Left Mix", "Stereo Right Mix"};

constexpr std::array<const char*, 6> talk_in_rows{
    "Internal Talkback I/P", "External Talkback I/P", "Listen I/P 1(left)", "Listen I/P 2(right)",
    "AFL I/P L", "AFL I/P R"};
// clang-format on

constexpr std::array<const char*, 2> talk_out_rows{"Internal T/B O/P", "External T/B O/P"};

// Each string has 17 widths, one per speaker column. The off string gives width 0 to columns 14
// and 15, which hides "L.Bass" and "R.Bass".
constexpr const char* widths_bassm_on = "150,140,90,40,40,60,100,40,50,50,50,50,50,55,50,50,60";
constexpr const char* widths_bassm_off = "150,140,90,40,40,60,100,40,50,50,50,50,50,55,0,0,60";

// The rows and cells of a page that follow a rule rather than a list.
void fill_speaker(zor_lb& g, zor_lb::layout_marks&) {
    // Pages other than Main Out and Alt Out reach this branch only as Mini, because only the three
    // speaker layouts use this fill step.
    g.sname = g.page() == pg_main_out ? "Main" : g.page() == pg_alt_out ? "Alt" : "Mini";
    g.init_speaker();
}

// The marks record the rows at which the loudspeaker outputs (row 0) and the cue outputs (row 2)
// begin. The page ends up with ten rows.
void fill_cue_out(zor_lb& g, zor_lb::layout_marks& m) {
    m.rowsls = 0;
    m.rowcue = 2;
    g.set_cell(g.add_row("Studio L/S O/P Left"), col_orvel_name, "SLS");
    g.add_row("Studio L/S O/P Right");
    // With i at 1 and 2, this adds rows 2 to 5, and each left row is given its own name "Q1" or
    // "Q2".
    for (int i = 1; i <= 2; ++i) {
        g.set_cell(g.add_row("Cue O/P " + subr::str(i) + " Left"), col_orvel_name, "Q" + subr::str(i));
        g.add_row("Cue O/P " + subr::str(i) + " Right");
    }
    g.set_cell(g.add_row("Headphone O/P Left"), col_orvel_name, "H/P");
    g.add_row("Headphone O/P Right");
    g.add_row("Engineer Phones O/P Left");
    g.add_row("Engineer Phones O/P Right");
}

void fill_talk_out(zor_lb&, zor_lb::layout_marks& m) {
    m.rowTalkback = 0;
}

void fill_meters(zor_lb&, zor_lb::layout_marks& m) {
    m.rowMeter = 0;
}

// Columns 1 to 11 are the level columns. Column 0, the channel name, keeps its alignment.
void fill_param(zor_lb& g, zor_lb::layout_marks&) {
    for (int c = 1; c <= 11; ++c)
        g.set_column_alignment(c, alignment::centre);
}

// Init_input adds rows 0 to 11, and the loop then adds rows 12 to 63, for 64 rows in all. The bank
// is r / 8 + 1, so row 8 is bank 2 and row 63 is bank 8.
void fill_input(zor_lb& g, zor_lb::layout_marks&) {
    const bool alt = g.page() == pg_alt_in;
    // Alt I/P sits at position 9 of the layouts table, so page() - 8 makes its name "Alt1".
    g.sname = alt ? "Alt" + subr::str(g.page() - 8) : "Main";
    g.Init_input();
    for (int r = 12; r < 64; ++r)
        g.add_row(alt ? subr::str(r) : std::string());
    for (int r = 8; r < 64; ++r)
        g.set_cell(r, col_bank, subr::str(r / 8 + 1));
    // Only Main I/P gets format 3 at layout time. Alt I/P keeps whatever format it already held.
    if (!alt) g.format = 3;
}

// This fills rows 0 to 5, one left and one right row per cue input. Each left row is given its own
// name "Q1in" to "Q3in".
void fill_cue_in(zor_lb& g, zor_lb::layout_marks& m) {
    m.rowcue = 0;
    for (int i = 1; i <= 3; ++i) {
        g.set_cell(g.add_row("Cue I/P " + subr::str(i) + " Left"), col_orvel_name, "Q" + subr::str(i) + "in");
        g.add_row("Cue I/P " + subr::str(i) + " Right");
    }
}

// The talkback inputs begin at row 0 and the listen inputs at row 2, as talk_in_rows lists them.
void fill_talk_in(zor_lb&, zor_lb::layout_marks& m) {
    m.rowTalkback = 0;
    m.rowListen = 2;
}

void fill_pallet(zor_lb& g, zor_lb::layout_marks&) {
    g.Init_pallet();
}

/// One page's layout. Headings and rows are lists; what follows a rule is the fill step, run last.
struct page_layout {
    // This is the column count set first. Init raises it to at least 4.
    int columns;
    const char* sname;  ///< nullptr: set by the fill step, or the page keeps its name
    bool output;        ///< the page's locations are outputs
    const char* widths; ///< nullptr: set by the fill step
    // The page can scroll sideways, which Param and D.Mix use for their wide column sets.
    bool hscroll;
    std::span<const char* const> headings; ///< from column 0; empty: the common headings
    std::span<const char* const> rows;     ///< fixed row names
    // Param and inserts each get 16 of these numbered rows.
    int numbered_rows;                     ///< rows named "1", "2", ... after the fixed ones
    const char* own_column;                ///< heading of an editable column 4 (the unit's own names)
    // This runs after the headings and rows are in place, so it can address fixed rows by index. A
    // nullptr means the page needs no step that follows a rule.
    void (*fill)(zor_lb&, zor_lb::layout_marks&);
};

// clang-format off
const std::array<page_layout, page_count> layouts{{
    /* Main Out */ {17, nullptr,         true,  nullptr,                          false, {}, {}, 0, nullptr, fill_speaker},
    /* Alt Out  */ {17, nullptr,         true,  nullptr,                          false, {}, {}, 0, nullptr, fill_speaker},
    /* Mini     */ {17, nullptr,         true,  nullptr,                          false, {}, {}, 0, nullptr, fill_speaker},
    /* Cue Out  */ {5,  "Cue Ouput's",   true,  "200,120,80,200,200",             false, {}, {}, 0, "Orvel Name", fill_cue_out},
    /* Talk Out */ {4,  "T/B Ouput's",   true,  "120,120,80,*",                   false, {}, talk_out_rows, 0, nullptr, fill_talk_out},
    /* Meter's  */ {4,  nullptr,         true,  "120,120,80,*",                   false, {}, meter_rows, 0, nullptr, fill_meters},
    /* D.Mix    */ {4,  "DownMix",       true,  "150,140,80,80",                  true,  {}, dmix_rows, 0, nullptr, nullptr},
    /* Param    */ {12, "DMix Param",    true,  "150,80,80,40,80,80,80,80,80,80,80,80,80", true, param_headings, {}, 16, nullptr, fill_param},
    /* Main I/P */ {6,  nullptr,         false, "110,110,80,80,40,60",            false, {}, {}, 0, nullptr, fill_input},
    /* Alt I/P  */ {6,  nullptr,         false, "110,110,80,80,40,60",            false, {}, {}, 0, nullptr, fill_input},
    /* Pallet   */ {7,  nullptr,         false, nullptr,                          false, {}, {}, 0, nullptr, fill_pallet},
    /* Cue In   */ {5,  "Cue Inputs",    false, "200,200,200,200,200",            false, {}, {}, 0, "Orvel Name", fill_cue_in},
    /* Talk In  */ {4,  "Talk Inputs",   false, "200,200,200,*",                  false, {}, talk_in_rows, 0, nullptr, fill_talk_in},
    /* inserts  */ {7,  "inserts",       true,  "110,110,80,80,110,80,80",        false, insert_headings, {}, 16, nullptr, nullptr},
}};
// clang-format on

} // namespace

// Clears a page and lays it out again from its entry in the layouts table. The batch object holds
// every change made until the function returns.
void zor_lb::Init() {
    batch hold(*this);
    const page_layout* layout =
        page_ >= 0 && page_ < page_count ? &layouts[static_cast<std::size_t>(page_)] : nullptr;
    if (layout) set_column_count(layout->columns);
    if (column_count() < 4) set_column_count(4);

    set_heading(0, "Name");
    foutput = false;
    // A page laid out afresh has the rows and widths of no bass management.
    marks_.fbassm = false;
    delete_all_rows();
    // Pallet skips these settings, because Init_pallet sets its own headings and column types.
    if (page_ != pg_pallet) {
        set_column_type(0, cell_type::editable);
        set_heading(1, "Location");
        set_heading(2, "Chan No.");
        set_heading(3, "Ref");
    }
    if (!layout) return;

    if (layout->sname) sname = layout->sname;
    foutput = layout->output;
    if (layout->widths) set_column_widths(layout->widths);
    if (layout->hscroll) set_horizontal_scroll(true);
    for (std::size_t c = 0; c < layout->headings.size(); ++c)
        set_heading(static_cast<int>(c), layout->headings[c]);
    if (layout->own_column) {
        set_heading(col_orvel_name, layout->own_column);
        set_column_type(col_orvel_name, cell_type::editable);
    }
    for (const char* name : layout->rows)
        add_row(name);
    for (int i = 1; i <= layout->numbered_rows; ++i)
        add_row(subr::str(i));
    if (layout->fill) layout->fill(*this, marks_);
}

// Column and row tables are both indexed by position. The 17 here must match speaker_columns, and
// the 12 must match speaker_rows.
void zor_lb::init_speaker() {
    for (int c = 0; c < 17; ++c) {
        const auto& entry = speaker_columns[static_cast<std::size_t>(c)];
        set_heading(c, entry.heading);
        if (entry.type != cell_type::normal) set_column_type(c, entry.type);
        set_column_alignment(c, entry.align);
    }
    // This width string differs from the bassm ones only at column 8 ("Insert"), which is 150 here
    // and 50 there.
    set_column_widths("150,140,90,40,40,60,100,40,150,50,50,50,50,55,0,0,60");
    foutput = true;

    for (int r = 0; r < 12; ++r) {
        const auto& entry = speaker_rows[static_cast<std::size_t>(r)];
        add_row(entry.name);
        set_cell(r, col_meter, entry.meter);
        set_cell(r, col_source_name, entry.source);
        set_cell(r, col_source_ref, entry.source_ref);
        if (r < 8) set_cell(r, col_bank, "1");
    }

    // Main Out and Alt Out grow to 64 rows. Only rows 0 to 31 get check boxes, set cell by cell,
    // and those are the rows whose marks the row text writes out.
    if (page_ == pg_main_out || page_ == pg_alt_out) {
        for (int i = 1; i <= 52; ++i)
            add_row("x" + subr::str(i));
        for (int r = 0; r < 32; ++r)
            for (int c = first_flag_column; c <= last_flag_column; ++c)
                set_cell_type(r, c, cell_type::check_box);
        // Banks for rows 8 to 63 run from 2 to 8. Rows 0 to 7 were set to bank 1 above.
        for (int r = 8; r < 64; ++r)
            set_cell(r, col_bank, subr::str(r / 8 + 1));
        set_cell_check(8, col_lbass, true);
        set_cell_check(9, col_rbass, true);
        set_cell_check(10, col_lbass, true);
        set_cell_check(11, col_rbass, true);
    } else {
        for (int c = first_flag_column; c <= last_flag_column; ++c)
            set_column_type(c, cell_type::check_box);
    }

    // These default marks hold on every speaker page. They send the rear rows to the backs, Ls and
    // Rs to the surrounds, and LFE to the bass.
    set_cell_check(1, col_lback, true);
    set_cell_check(3, col_rback, true);
    set_cell_check(5, col_lsur, true);
    set_cell_check(6, col_rsur, true);
    set_cell_check(7, col_lfe_bass, true);
}

// Reuses the speaker column indexes for "Bank" and "Meter" on the input pages. The 12 rows it adds
// are banks 1 (rows 0 to 7) and 2 (rows 8 to 11).
void zor_lb::Init_input() {
    set_heading(col_bank, "Bank");
    set_column_alignment(col_bank, alignment::right);
    set_heading(col_meter, "Meter");
    set_column_type(col_meter, cell_type::editable);
    for (int r = 0; r < 12; ++r)
        set_cell(add_row(), col_bank, r < 8 ? "1" : "2");
}

void zor_lb::Init_pallet() {
    set_column_widths("110,80,110,110,80,60,35");
    set_column_type(0, cell_type::editable);
    for (int c = 0; c < 7; ++c)
        set_heading(c, pallet_headings[static_cast<std::size_t>(c)]);
    // The Pallet page always starts with 256 empty rows, whatever the number of entries.
    for (int r = 0; r < 256; ++r)
        add_row();
}

// Switches the rows and widths of bass management on or off. The flag is stored before the page
// check, so if a page is too short or is not a speaker page, it still records the setting. A later
// call with the same value then returns at once.
void zor_lb::bassm(bool on) {
    if (on == marks_.fbassm) return;
    marks_.fbassm = on;
    // Rows 10 and 11 are rewritten below, so the page needs at least 12 rows.
    if (!speaker_page() || row_count() <= 11) return;
    batch hold(*this);
    if (on) {
        set_column_widths(widths_bassm_on);
        // With bass management on, rows 10 and 11 become the bass-management speakers. Their
        // names, meters and source names all change together.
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
