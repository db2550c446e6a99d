/*
 * Checks the default downmix gains laid on the "Param" page for each source format and downmix
 * target, the dB-to-step conversion, and how the main window's target pop-up, format keys and
 * Clear All drive that same layout. Pages are compared as sets of (row, column, text) over every
 * non-empty gain cell, so order never matters and any extra filled cell fails. The loaded cases
 * write a "[Param]" section into a temporary data folder, load it into a window, replay tab
 * changes, key presses, target changes or Clear All, then compare the gains and the messages
 * posted.
 */
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "formats/downmix.h"
#include "files/config.h"
#include "app/main_window.h"

#include "fake_platform.h"
#include "file_test_support.h"

using namespace orvel;

namespace {

// One expected gain cell: page row, column in 1..11, and the dB text it must hold.
struct gain {
    int row;
    int col;
    const char* db;
};

using gain_set = std::set<std::tuple<int, int, std::string>>;

// Every non-empty gain cell (columns 1..11) of the page.
gain_set gains_of(const zor_lb& param) {
    // Only columns 1..11 are read; column 0 holds other text (row 0 shows "1" after Clear All), so
    // it never enters the comparison.
    gain_set s;
    for (int r = 0; r < param.row_count(); ++r)
        for (int c = 1; c <= 11; ++c)
            if (!param.cell(r, c).empty()) s.emplace(r, c, param.cell(r, c));
    return s;
}

// Builds the same kind of set from an expected list; an entry listed twice collapses into one
// element.
gain_set set_of(const std::vector<gain>& gains) {
    gain_set s;
    for (const auto& g : gains)
        s.emplace(g.row, g.col, g.db);
    return s;
}

// The same steps as start-up, "Clear All", a format change on "Param" and a target change.
void lay_defaults(zor_lb& param, int format, int target) {
    // The target's layout comes first, then the stereo fold-down into columns 1 and 2; with the
    // stereo target the same values also appear in columns 4 and 8.
    formats::lay_downmix(param, format, target);
    formats::lay_stereo(param, format, 1, 2);
}

// A named table case: format index (-1 for none), downmix target, and the complete list of cells
// expected afterwards.
struct downmix_case {
    const char* what;
    int format;
    int target;
    std::vector<gain> gains;
};

// The four straight entries every default run lays.
#define STRAIGHT                                                                                             \
    {0, 1, "0.0"}, {4, 2, "0.0"}, {0, 4, "0.0"}, {                                                           \
        4, 8, "0.0"                                                                                          \
    }

// clang-format off
const downmix_case downmix_cases[] = {
    {"no format", -1, formats::dm_51, {STRAIGHT}},
    {"stereo", 0, formats::dm_51, {STRAIGHT}},
    {"imax", 10, formats::dm_51, {STRAIGHT}},
    {"7.2", 11, formats::dm_51, {STRAIGHT}},
    {"5.1 to 5.1", 2, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"},
        {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"}}},
    {"LCRS to 5.1", 1, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "-2.0"}, {5, 2, "-2.0"},
        {2, 6, "0.0"}, {5, 9, "-2.0"}, {5, 10, "-2.0"}}},
    {"SDDS to 5.1", 4, formats::dm_51, {STRAIGHT,
        {1, 1, "0.0"}, {2, 1, "-2.0"}, {2, 2, "-2.0"}, {3, 2, "0.0"}, {5, 1, "0.0"}, {6, 2, "0.0"},
        {1, 4, "-3.0"}, {1, 6, "-3.0"}, {2, 6, "0.0"}, {3, 8, "-3.0"}, {3, 6, "-3.0"}, {5, 9, "0.0"},
        {6, 10, "0.0"}}},
    {"7.1 to 5.1", 3, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}, {1, 1, "0.0"}, {3, 2, "0.0"},
        {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"}, {1, 9, "-2.0"}, {3, 10, "-2.0"}}},
    {"5.1.2 to 5.1", 5, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}, {8, 1, "-2.0"}, {9, 2, "-2.0"},
        {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"}, {8, 9, "-2.0"}, {9, 10, "-2.0"}}},
    {"7.1.4 to 5.1", 8, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}, {1, 1, "0.0"}, {3, 2, "0.0"},
        {8, 1, "-2.0"}, {9, 2, "-2.0"}, {10, 1, "-2.0"}, {11, 2, "-2.0"},
        {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"}, {1, 9, "-2.0"}, {3, 10, "-2.0"},
        {8, 9, "-2.0"}, {9, 10, "-2.0"}, {10, 9, "-2.0"}, {11, 10, "-2.0"}}},
    {"5.1.4 to 5.1", 6, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"},
        {8, 1, "-2.0"}, {9, 2, "-2.0"}, {10, 1, "-2.0"}, {11, 2, "-2.0"},
        {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"},
        {8, 9, "-2.0"}, {9, 10, "-2.0"}, {10, 9, "-2.0"}, {11, 10, "-2.0"}}},
    {"9.1.2 to 5.1", 9, formats::dm_51, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}, {1, 1, "0.0"}, {3, 2, "0.0"},
        {8, 1, "-2.0"}, {9, 2, "-2.0"}, {10, 1, "-2.0"}, {11, 2, "-2.0"},
        {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"}, {1, 9, "-2.0"}, {3, 10, "-2.0"},
        {8, 9, "-2.0"}, {9, 10, "-2.0"}, {10, 9, "-2.0"}, {11, 10, "-2.0"}}},
    {"SDDS to stereo", 4, formats::dm_stereo, {STRAIGHT,
        {1, 1, "0.0"}, {2, 1, "-2.0"}, {2, 2, "-2.0"}, {3, 2, "0.0"}, {5, 1, "0.0"}, {6, 2, "0.0"},
        {1, 4, "0.0"}, {2, 4, "-2.0"}, {2, 8, "-2.0"}, {3, 8, "0.0"}, {5, 4, "0.0"}, {6, 8, "0.0"}}},
    {"5.1 to 7.1", 2, formats::dm_71, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}}},
    {"5.1 to SDDS", 2, formats::dm_sdds, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}}},
    {"7.1.2 to 5.1.2", 7, formats::dm_512, {STRAIGHT,
        {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"}, {1, 1, "0.0"}, {3, 2, "0.0"},
        {8, 1, "-2.0"}, {9, 2, "-2.0"}}},
};
// clang-format on

#undef STRAIGHT

// Each case takes a freshly initialised page, so no gains carry over from the case before.
zor_lb param_page() {
    zor_lb p(pg_param);
    p.Init();
    return p;
}

} // namespace

// Cell (3,5) appears in no expected list, so each case also proves that laying defaults wipes
// every earlier gain. For example, "5.1 to 5.1" must leave exactly twelve cells: the four straight
// entries plus eight more.
TEST(Downmix, DefaultsByFormatAndTarget) {
    for (const auto& c : downmix_cases) {
        SCOPED_TRACE(c.what);
        auto param = param_page();
        param.set_cell(3, 5, "-6.0"); // a hand-edited gain is lost
        lay_defaults(param, c.format, c.target);
        EXPECT_EQ(gains_of(param), set_of(c.gains));
    }
}

// Indices -1 through 11 cover no format and every format the tables use. Whatever the source, the
// stereo target copies column 1 into 4 and column 2 into 8 and fills no other target column.
TEST(Downmix, StereoTargetMirrorsTheStereoPair) {
    for (int f = -1; f < 12; ++f) {
        SCOPED_TRACE(f);
        auto param = param_page();
        lay_defaults(param, f, formats::dm_stereo);
        for (int r = 0; r < param.row_count(); ++r) {
            EXPECT_EQ(param.cell(r, 4), param.cell(r, 1));
            EXPECT_EQ(param.cell(r, 8), param.cell(r, 2));
            for (int c : {5, 6, 7, 9, 10, 11})
                EXPECT_EQ(param.cell(r, c), "");
        }
        EXPECT_EQ(param.cell(7, 1), ""); // LFE never feeds the stereo pair
        EXPECT_EQ(param.cell(7, 2), "");
    }
}

// Two trimmed pages. With seven rows or fewer lay_downmix changes nothing, so the hand value at
// (0,9) survives. With nine rows (0..8), format 8 still lays its entries that fit, such as (8,9)
// and (1,9) at -2.0 as in "7.1.4 to 5.1", and skips those for rows 9..11 without failing.
TEST(Downmix, ShortPages) {
    auto tiny = param_page();
    while (tiny.row_count() > 7)
        tiny.remove_row(tiny.last_index());
    tiny.set_cell(0, 9, "-1.0");
    formats::lay_downmix(tiny, 8, formats::dm_51);
    EXPECT_EQ(tiny.cell(0, 9), "-1.0"); // 7 rows or fewer: left alone

    auto cut = param_page();
    while (cut.row_count() > 9)
        cut.remove_row(cut.last_index());
    lay_defaults(cut, 8, formats::dm_51); // rows 9..11 are missing: their entries are skipped
    EXPECT_EQ(cut.cell(8, 9), "-2.0");
    EXPECT_EQ(cut.cell(1, 9), "-2.0");
}

// The cases show Db2int counting 0.5 dB steps, rounded to the nearest (-2.2 gives 4, -2.3 gives 5)
// and capped at 15 (-7.5, -9 and the huge value). Empty, non-numeric and positive text give 0, and
// "-1e9" gives 2, the same as "-1.0".
TEST(Downmix, Db2int) {
    struct {
        const char* text;
        int step;
    } cases[] = {
        {"0.0", 0},   {"-2.0", 4}, {"-3.0", 6}, {"-7.0", 14}, {"-1.0", 2},
        {"-0.5", 1},  {"", 0},     {"abc", 0},  {"-2.2", 4},  {"-2.3", 5},
        {"-7.5", 15}, {"-9", 15},  {"3.0", 0},  {"-1e9", 2},  {"-99999999999999999999999", 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Db2int(c.text), c.step) << c.text;
}

namespace {

// A new window on a fake platform for each test, never opened; param() reaches the window's
// "Param" page.
class DownmixWindow : public ::testing::Test {
protected:
    orvel::testing::fake_platform plat;
    main_window w{plat};
    zor_lb& param() { return w.zorlb(pg_param); }
};

} // namespace

TEST_F(DownmixWindow, TargetPopUp) {
    ASSERT_EQ(w.formats.popdmix.row_count(), 5);
    const char* rows[] = {"stereo", "5.1", "7.1", "SDDS", "5.1.2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.formats.popdmix.row(i), rows[i]);
    // A fresh window starts on the "5.1" target without posting any message.
    EXPECT_EQ(w.formats.popdmix.list_index(), 1);
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(DownmixWindow, FormatInitWithoutFormatLaysStraightEntries) {
    // With no format set, Format_init wipes the hand value and lays only the four straight
    // entries, as the "no format" table case does.
    param().set_cell(6, 10, "-4.0");
    w.formats.Format_init();
    EXPECT_EQ(gains_of(param()), set_of({{0, 1, "0.0"}, {4, 2, "0.0"}, {0, 4, "0.0"}, {4, 8, "0.0"}}));
}

TEST_F(DownmixWindow, TargetChangeNeedsAFormat) {
    param().set_cell(6, 10, "-4.0");
    // Committing first closes any open step, so the undo count read next is a clean baseline.
    w.history().commit();
    const int target = w.formats.popdmix.list_index();
    const std::size_t steps = w.history().undo_count();
    // Picks a target other than the current one, whichever that is.
    w.formats.popdmix.set_list_index(target == 0 ? 2 : 0);
    // Without a format the change is refused with a single "Set Format" message, and the hand gain
    // stays.
    EXPECT_EQ(plat.messages, std::vector<std::string>{"Set Format"});
    EXPECT_EQ(param().cell(6, 10), "-4.0");
    // Refused: the pop-up shows the target in use again, and there is nothing to undo.
    EXPECT_EQ(w.formats.popdmix.list_index(), target);
    EXPECT_EQ(w.cfg().dmix_target, target);
    w.history().commit();
    EXPECT_EQ(w.history().undo_count(), steps);

    // With format 2 (5.1) set directly, moving to target 2 and back to 1 lays the "5.1 to 5.1"
    // defaults: -4.0 at (6,10) becomes 0.0, and no second message is posted.
    param().format = 2;
    w.formats.popdmix.set_list_index(2);
    w.formats.popdmix.set_list_index(1);
    EXPECT_EQ(plat.messages.size(), 1u);
    EXPECT_EQ(param().cell(6, 10), "0.0");
    EXPECT_EQ(param().cell(2, 6), "0.0");

    // On the stereo target the 5.1 cell (2,6) empties, and row 2's -2.0 from column 1 is mirrored
    // into column 4.
    w.formats.popdmix.set_list_index(0);
    EXPECT_EQ(param().cell(2, 6), "");
    EXPECT_EQ(param().cell(2, 4), "-2.0");
}

// Only the "Param" page's own format counts: a format on "Main Out" leaves Param's (1,1) empty.
// Once Param gets format 3 (7.1), the two update calls lay the "7.1 to 5.1" cells such as (1,1)
// 0.0 and (1,9) -2.0.
TEST_F(DownmixWindow, ReadsOnlyTheParamFormat) {
    w.zorlb(pg_main_out).format = 3;
    w.formats.Format_init();
    EXPECT_EQ(param().cell(1, 1), "");
    param().format = 3;
    w.formats.Upddownmix();
    w.formats.Upddownstereo(1, 2);
    EXPECT_EQ(param().cell(1, 1), "0.0");
    EXPECT_EQ(param().cell(1, 9), "-2.0");
}

TEST_F(DownmixWindow, ClearAllLaysDefaultsAgain) {
    // With format 2 still set, Clear All lays the "5.1 to 5.1" defaults again, so (7,11) reads
    // 0.0.
    param().format = 2;
    w.formats.Format_init();
    w.kclearall_Action(); // layouts keep the format, gains go back to the defaults
    EXPECT_EQ(param().cell(7, 11), "0.0");
    EXPECT_EQ(param().cell(0, 0), "1");
}

namespace {

// A "[Param]" section of 18 rows (two past the layout's 16) with two hand-set gains.
std::string param_section(const char* format) {
    // Each row line is a tab and a name "r0".."r17"; rows 0 and 17 add a gain as the next field,
    // which the expected sets place in column 1. A null format writes no "<Format>" line at all.
    std::string s = "[Param]\n";
    if (format) s += std::string("<Format>\t") + format + "\n";
    for (int r = 0; r < 18; ++r) {
        s += "\tr" + std::to_string(r);
        if (r == 0) s += "\t-1.0";
        if (r == 17) s += "\t-6.5";
        s += "\n";
    }
    return s;
}

// The actions a loaded case can replay; n is the page for tab, the key index for key and the list
// index for target, and clear_all ignores it.
enum class act { tab, key, target, clear_all };

struct step {
    act what;
    int n = 0;
};

// asks_for_format marks the cases where a single "Set Format" message is expected; every other
// case expects none.
struct loaded_case {
    const char* what;
    const char* format; ///< the "<Format>" value in the file, or none
    std::vector<step> steps;
    std::vector<gain> gains;
    bool asks_for_format = false;
};

// The four straight entries; the stereo fold-down of a "5.1.2" page into columns a and b; the
// file's own two gains.
#define STRAIGHT                                                                                             \
    {0, 1, "0.0"}, {4, 2, "0.0"}, {0, 4, "0.0"}, {                                                           \
        4, 8, "0.0"                                                                                          \
    }
// The first six cells of the "5.1.2 to 5.1" table beyond the straight entries, with columns 1 and
// 2 replaced by a and b.
#define STEREO_512(a, b)                                                                                     \
    {2, a, "-2.0"}, {2, b, "-2.0"}, {5, a, "0.0"}, {6, b, "0.0"}, {8, a, "-2.0"}, {                          \
        9, b, "-2.0"                                                                                         \
    }
#define FILE_GAINS                                                                                           \
    {0, 1, "-1.0"}, {                                                                                        \
        17, 1, "-6.5"                                                                                        \
    }

// clang-format off
const loaded_case loaded_cases[] = {
    {"the load lays no defaults", "5", {}, {FILE_GAINS}},
    {"the key of the loaded format", "5", {{act::tab, pg_param}, {act::key, 5}}, {FILE_GAINS}},
    {"another key lays the 5.1 defaults; rows past 16 keep theirs", "5",
        {{act::tab, pg_param}, {act::key, 2}},
        {STRAIGHT, {2, 1, "-2.0"}, {2, 2, "-2.0"}, {5, 1, "0.0"}, {6, 2, "0.0"},
         {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"}, {17, 1, "-6.5"}}},
    {"a target change reads the loaded format", "5", {{act::target, formats::dm_stereo}},
        {STRAIGHT, STEREO_512(1, 2), STEREO_512(4, 8), {17, 1, "-6.5"}}},
    {"Clear All lays the defaults of the loaded format", "5", {{act::clear_all}},
        {STRAIGHT, STEREO_512(1, 2), {2, 6, "0.0"}, {5, 9, "0.0"}, {6, 10, "0.0"}, {7, 11, "0.0"},
         {8, 9, "-2.0"}, {9, 10, "-2.0"}}},
    {"no format in the file", nullptr, {{act::target, formats::dm_stereo}}, {FILE_GAINS}, true},
    {"a format of -1 in the file", "-1", {{act::target, formats::dm_71}}, {FILE_GAINS}, true},
    {"a format the table lacks lays the straight entries", "12", {{act::target, formats::dm_stereo}},
        {STRAIGHT, {17, 1, "-6.5"}}},
};
// clang-format on

#undef STRAIGHT
#undef STEREO_512
#undef FILE_GAINS

} // namespace

// Each case gets its own temporary data folder and configuration, so no case sees another's
// settings. The messages from opening are cleared, so only what the load and the steps post is
// compared.
TEST(DownmixLoaded, GainsFromAFileStayUntilDefaultsAreLaidAgain) {
    for (const auto& c : loaded_cases) {
        SCOPED_TRACE(c.what);
        orvel::testing::fake_platform plat;
        orvel::testing::temp_dir dir;
        plat.data_folder = dir.str();
        config::initconfig(plat, "tavixconfig");
        main_window w{plat};
        w.open();
        plat.messages.clear();
        const auto path = dir.path() / "param.qzt";
        orvel::testing::write(path, param_section(c.format));
        // The return value is not checked; the gains compared afterwards show what was loaded.
        w.Fileload(path.string());
        for (const auto& s : c.steps) {
            switch (s.what) {
            case act::tab:
                w.TabPanel1_Change(s.n);
                break;
            case act::key:
                // kformat is indexed by format number, so n is also the format chosen: key 5
                // matches the loaded "5" and lays nothing.
                w.formats.kformat[static_cast<std::size_t>(s.n)].action();
                break;
            case act::target:
                w.formats.popdmix.set_list_index(s.n);
                break;
            case act::clear_all:
                w.kclearall_Action();
                break;
            }
        }
        // A relayout by key or target replaces the file's -1.0 at (0,1) with the straight 0.0,
        // while -6.5 at (17,1), past the layout's 16 rows, stays. After Clear All neither file
        // gain is left.
        EXPECT_EQ(gains_of(w.zorlb(pg_param)), set_of(c.gains));
        // "Set Format" is expected only when the file gives no format or -1 and a target change is
        // tried; format 12, which the table lacks, lays the straight entries without any message.
        EXPECT_EQ(plat.messages,
                  c.asks_for_format ? std::vector<std::string>{"Set Format"} : std::vector<std::string>{});
    }
}
