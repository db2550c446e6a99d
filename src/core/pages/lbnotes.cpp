/*
 * Shows the fixed help text of each page in a list box, one line per row. Each page's notes are a
 * constant array of string literals, and the notes table maps a page number to a span over that
 * page's array. lines() checks the page number against that table, and Setpage() clears the list
 * and adds the returned lines in order. The constructor calls Setpage(0), so the list holds the
 * first page's notes from the start. No state is kept apart from the list's own rows, so Setpage
 * can be called any number of times in any order.
 */
#include "pages/lbnotes.h"

#include <span>

#include "pages/zor_lb.h"

namespace orvel {

namespace {

// The help notes of each page, one entry per list row; an empty entry is a blank row.
// clang-format off
// 0 "Main Out"
constexpr const char* page0[] = {
    "Main Speaker assign",
    "You can define up to 64 speaker output desitinations",
    "You can change the name of any speaker by clicking on the speaker name",
    "You can change the meter memonic by clicking on the meter name",
    "The 'Name' in the Next Output Location is displayed in the Orvel",
    "",
    "To assign an output port, first Select the Next Output Location and then click on the",
    " output Location. To remove, select the row and click the space bar",
    "",
    "The first 12 speaker outputs are connected to the 12 Sum buss outputs",
    "The next 52 speaker outputs are connected to Main or Alt I/P's unless checked and 5.1 or 7.1 is enabled ",
    "",
    "When 5.1 Enabled",
    "Left Surround  = Sent to all speakers checked in [L.Sur] and [L.Back] Columns",
    "Right Surround  = Sent to all speakers checked in [R.Sur] and [R.Back] Columns",
    "",
    "When 7.1 Enabled",
    "Left Surround  = sent to all channels checked in [L.Sur] column ",
    " Right Surround  = sent to all channels checked in [R.Sur] column",
    "Left Rear  = Sent to all channels checked in [L.Rear] column",
    "Right Rear  = Sent to all channels checked in [R.Rear] column",
    "",
    "LFE = LFE + sum of all channels checked in [LFE Bass] Column",
    "Bass Management: Left Bass = sum of all channels checked in [L.Bass] Column",
    "Bass Management: Right Rear = sum of all channels checked in [R.Bass] Column",
};

// 1 "Alt Out"
constexpr const char* page1[] = {
    "Alternate Speaker assign",
    "You can define up to 64 speaker output desitinations",
    "You can change the name of any speaker by clicking on the speaker name",
    "The 'Name' in the Next Output Location is displayed in the Orvel",
    "The Meter names are set by the main output page",
    "",
    "To assign an output port, first Select the Next Output Location and then click on the speaker Location",
    "To remove, select the row and click the space bar",
    "You an assign the same source to multiple speakers",
    "",
    "The first 12 speaker outputs are connected to the 12 Sum buss outputs",
    "The next 52 speaker outputs are connected to Main In or Alt in or to the Surround",
    "",
    "When 5.1 Enabled",
    "Left Surround  = Sent to all speakers checked in [L.Sur] and [L.Back] Columns",
    "Right Surround  = Sent to all speakers checked in [R.Sur] and [R.Back] Columns",
    "",
    "When 7.1 Enabled",
    "Left Surround  = sent to all channels checked in [L.Sur] column ",
    " Right Surround  = sent to all channels checked in [R.Sur] column",
    "Left Rear  = Sent to all channels checked in [L.Rear] column",
    "Right Rear  = Sent to all channels checked in [R.Rear] column",
    "",
    "LFE = LFE + sum of all channels checked in [LFE Bass] Column",
    "Bass Management: Left Bass = sum of all channels checked in [L.Bass] Column",
    "Bass Management: Right Rear = sum of all channels checked in [R.Bass] Column",
};

// 2 "Mini"
constexpr const char* page2[] = {
    "Mini Speaker assign",
    "You can define up to 8 speaker output desitinations and sources",
    "You can change the name of any speaker by clicking on the speaker name",
    "The 'Name' in the Next Output Location is displayed in the Orvel",
    "The Names and Meter names are set by the main output page",
    "",
    "To assign a speaker port, first Select the Next Output Location and then click on the speaker Location",
    "To remove, select the row and click the space bar",
    "",
    "The 8 speaker outputs are connected to the first 8 Sum buss outputs",
};

// 3 "Cue Out"
constexpr const char* page3[] = {
    "Cue Outputs assign",
    "You can define upto 4 stereo cue feeds",
    "",
    "The Orvel allows any Cue Output to sum any combination the following signals :",
    "Monitor Output, Cue inputs 1, 2 and 3, Talkback 1 and 2",
    "These may becontrolled by the play/record on/off automation",
    "",
    "The Studio L/S Output can also sum any combination of the Alternate inputs",
};

// 4 "Talk Out"
constexpr const char* page4[] = {
    "Talkback Outputs",
    "Internal and External talkback outputs",
};

// 5 "Meter's"
constexpr const char* page5[] = {
    "External Meter Outputs",
    "Select outputs to external meters",
    "The External meters will display the selected input after the summing amps",
};

// 6 "D.Mix"
constexpr const char* page6[] = {
    "Multi-Channel and Stereo Downmix Output assign",
    "You can define up to a 8 channel down mix",
    "",
    "The multi-channel downmix is generated form the main inputs only",
    "This allows the use of the stem monitor without ffecting the downmix",
};

// 7 "Param"
constexpr const char* page7[] = {
    "Downmix Output assign",
    "",
    "Use this page to define the attenuation for the stereo and multichanel downmix",
    "The Stereo Downmix parameters are also used for the internal downmix",
};

// 8 "Main I/P"
constexpr const char* page8[] = {
    "Main Input assign - not used if Pallet can be assigned to Main and Alt Inputs",
    "The Names on this page are copied from the Main Out or Alt Out names",
    "Use the 'Alt' check box in the Next Input location to assign names",
    "",
    "You can define up to 64 input sources",
    "The 'Name' in the Next Input Location is displayed in the Orvel",
    "The Meter names are set by the main output page",
    "",
    "To assign an input port, first Select the Next Input Location and then click on the Input Location",
    "To remove, select the row and click the space bar",
    "",
    "By default the first 12 inputs are connected to the Sum buss 1-12",
    "You can use the same input on multiple rows",
};

// 9 "Alt I/P"
constexpr const char* page9[] = {
    "Alt Input assign - not used if Pallet can be assigned to Main and Alt",
    "The Names on this page are copied from the Main Out or Alt Out names",
    "Use the 'Alt' check box in the Next Input Location to assign names",
    "",
    "You can define up to 64 input sources",
    "The 'Name' in the Next Input Location is displayed in the Orvel",
    "The Meter names are set by the main output page",
    "",
    "To assign an input port, first Select the Next Input Location and then click on the Input Location",
    "To remove, select the row and click the space bar",
    "",
    "By default the first 12 inputs are connected to the Sum buss 1-12",
    "You can use the same input on multiple rows",
};

// 10 "I/P Pallet"
constexpr const char* page10[] = {
    "Generate a pallet of up to 16 inputs with different formats",
    "The Orvel can then select inputs from the pallet",
    "",
    "Click in the Name Column of the first free Row to specify the next input",
    "You can edit the name but not the format",
    "",
    "The [Clear Entry] key will delete the selected entry",
    "Use the space bar to delete a individual channel source",
    "",
    "I/P1..I/P4 default to Pallet entry 1..4",
};

// 11 "Cue In"
constexpr const char* page11[] = {
    "Cue Input assign",
    "You can assign up to 3 stereo cue inputs",
    "",
    "The cue inputs may be routed to any of the cue outputs and controlled by the play/recorc on/off automation",
};

// 12 "Talk In"
constexpr const char* page12[] = {
    "Talkback, Listen back and PFL/AFL inout asign",
    "",
    "The Internal talkback is enabled and assigned by the switches on the Orvel",
    "The External talkback is enabled and assigned by the GP Inputs on the Orvel",
    "",
    "Listen back input 1 is routed to the Left output, Listen back Input 2 is routed to the Right Speaker",
    "",
    "The AFL has the highest priority",
};

// 13 "inserts"
constexpr const char* page13[] = {
    "Insert Input and Output assign",
    "You can define up to 16 Inserts",
    "Define the insert input and output ports on this page.",
    "Assign the inserts on the Main, Alt and Mini Out pages",
    "",
    "To assign an insert output port, first Select the Next Output Location and then click on the",
    " output Location. To remove, select the row and click the space bar",
    "",
    "To assign an insert input port, first Select the Next Input Location and then click on the Input Location",
    "To remove, select the row and click the space bar",
};
// clang-format on

constexpr std::span<const char* const> notes[page_count] = {
    page0, page1, page2, page3, page4, page5, page6, page7, page8, page9, page10, page11, page12, page13,
};

} // namespace

// The string passed to list_box is its only setting here; the rows are filled right after by
// Setpage.
lbnotes::lbnotes() : list_box("lbnotes1") {
    // Page 0's notes are loaded now, so the list is never empty before the first tab change.
    Setpage(0);
}

// The span points into arrays of string literals with static storage, so callers may keep it and
// its pointers for the whole program run. Nothing is copied.
std::span<const char* const> lbnotes::lines(int t) {
    // A negative page or one at or past page_count returns an empty span rather than indexing past
    // the table. A caption list can have more tabs than pages, so a tab past the last page gets no
    // notes this way. Setpage then leaves the list empty.
    if (t < 0 || t >= page_count) return {};
    // A page slot left without an initializer holds a default span, which is also empty.
    return notes[t];
}

// The old rows must go first because add_row appends. Without the clear, the new page's notes
// would follow the previous page's.
void lbnotes::Setpage(int t) {
    delete_all_rows();
    // Empty strings in a page's array are added like any other line and show as blank spacer rows.
    // Rows appear in array order, so reordering a page's array reorders its notes on screen.
    for (const char* line : lines(t))
        add_row(line);
}

} // namespace orvel
