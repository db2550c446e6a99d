/*
 * Drives main_window through a fake platform and checks what it shows and keeps: opening, which
 * groups each tab shows, the parameter tab copying its names from "Main Out", reloading the last
 * saved file on start, the three clear buttons and closing. Each test gets a fresh fixture whose
 * platform folders point into a temporary directory holding an empty preferences file. Grids are
 * compared through text snapshots taken before and after an action. Most tests call open() before
 * anything else.
 */
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/subr.h"
#include "pages/lbnotes.h"
#include "pages/trim_listbox.h"
#include "files/config.h"
#include "files/setup_file.h"
#include "link/orvel_window.h"
#include "app/main_window.h"
#include "app/wm_names.h"

#include "fake_platform.h"

namespace {

using orvel::main_window;
using orvel::zor_lb;

// Every cell text and mark of a grid, for before/after comparisons.
std::vector<std::string> trim_cells(const orvel::trim_listbox& t) {
    // Row-major over every column, so two grids compare equal only with the same row count and the
    // same text in each position.
    std::vector<std::string> out;
    for (int r = 0; r < t.row_count(); ++r)
        for (int c = 0; c < orvel::trim_listbox::column_count; ++c)
            out.push_back(t.cell(r, c));
    return out;
}

// Layout: [0] page name, [1] format as decimal text, [2] column widths, then each cell row-major
// with "|x" if checked or "|" if not, so a checked empty cell ("|x") differs from an unchecked one
// ("|").
std::vector<std::string> snapshot(const zor_lb& g) {
    std::vector<std::string> out{g.sname, std::to_string(g.format), g.column_widths()};
    for (int r = 0; r < g.row_count(); ++r)
        for (int c = 0; c < g.column_count(); ++c)
            out.push_back(g.cell(r, c) + (g.cell_check(r, c) ? "|x" : "|"));
    return out;
}

// Members are built in declaration order (dir, plat, m), so m already exists when the constructor
// body sets the folders and config; those settings are in place only for later calls such as
// open().
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        // Both folders share the temporary directory, so files saved in one test never reach
        // another.
        plat.data_folder = dir.str();
        plat.docs_folder = dir.str();
        // An empty preferences store: the file exists and holds no last setup file.
        std::ofstream(dir.path() / "tavixconfig.ini").put('\n');
        // The file must be written before initconfig reads it.
        orvel::config::initconfig(plat, "tavixconfig");
    }

    // Index i holds the snapshot of page i, so before and after lists compare page by page.
    std::vector<std::vector<std::string>> all_pages() {
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < orvel::page_count; ++i)
            out.push_back(snapshot(m.zorlb(i)));
        return out;
    }

    // Puts something in every page that a layout reset would remove.
    void scribble() {
        // Selecting row 0 leaves no trace in snapshot(), so page comparisons don't see it.
        for (int i = 0; i < orvel::page_count; ++i) {
            auto& g = m.zorlb(i);
            g.set_cell(0, 0, "edited");
            g.set_cell(0, 3, "77");
            g.set_cell_check(0, 1, true);
            g.set_selected_row(0);
        }
    }

    orvel::testing::temp_dir dir;
    orvel::testing::fake_platform plat;
    main_window m{plat};
};

TEST_F(MainWindowTest, StartsWithDefaultsAndNoMessage) {
    EXPECT_EQ(m.window.title(), "Orvel Tavix2");
    // Only the first two numbers reach the title after open(): {3, 7, 42} gives "3.7".
    plat.numbers = {3, 7, 42};
    m.open();

    EXPECT_EQ(m.window.title(), "Orvel Tavix  3.7[*]");
    EXPECT_TRUE(m.window.visible());
    // The streamed front() runs only when the check fails, that is when the list is not empty.
    EXPECT_TRUE(plat.messages.empty()) << plat.messages.front();
    EXPECT_EQ(m.formats.sformat().size(), 17u);
    EXPECT_EQ(m.formats.smformat().size(), 17u);
    EXPECT_EQ(m.toutname.text(), "Main");
    EXPECT_EQ(m.current_tab(), 0);
    EXPECT_EQ(m.zorlb(0).row_count(), 64);
    EXPECT_EQ(m.zorlb(0).cell(0, 0), "Left");
    EXPECT_EQ(m.lbnotes1().row_count(), 25);
    EXPECT_EQ(m.aversion1.text(), "Version: 1.0.1"); // read when the window was created

    EXPECT_TRUE(m.GBout.visible());
    EXPECT_TRUE(m.formats.fmtbox.visible());
    EXPECT_FALSE(m.GBin.visible());
    EXPECT_FALSE(m.formats.GDmix.visible());

    // ASSERT stops the test here, so the accessor below is never reached without a window.
    ASSERT_TRUE(m.has_names_window());
    EXPECT_FALSE(m.names_window().window.visible());
    ASSERT_TRUE(m.has_link_window());
    EXPECT_FALSE(m.link_window().window.visible());
}

TEST_F(MainWindowTest, TabSwitchShowsTheGroupsOfEachTab) {
    struct tab_case {
        int tab;
        bool out_group, in_group, format_group, out_names, in_names, assign_all, downmix;
        int notes;
    };
    // clang-format off
    const tab_case cases[] = {
        //  tab  GBout  GBin   fmtbox out_nm in_nm  assign dmix  notes
        {0,  true,  false, true,  true,  false, true,  false, 25},
        {1,  true,  false, true,  true,  false, false, false, 26},
        {2,  true,  false, true,  true,  false, false, false, 10},
        {3,  true,  false, false, false, false, false, false, 8},
        {4,  true,  false, false, false, false, false, false, 2},
        {5,  true,  false, false, false, false, false, false, 3},
        {6,  true,  false, false, false, false, false, false, 5},
        {7,  false, false, true,  false, false, false, true,  4},
        {8,  false, true,  false, false, true,  false, false, 13},
        {9,  false, true,  false, false, true,  false, false, 13},
        {10, false, true,  false, false, false, false, false, 10},
        {11, false, true,  false, false, false, false, false, 4},
        {12, false, true,  false, false, false, false, false, 8},
        {13, true,  true,  false, false, false, false, false, 10},
        {14, false, false, false, false, false, false, false, 0},
    };
    // clang-format on
    m.open();
    // Forward, backward and from every tab to every other: the result depends on the new tab only.
    std::vector<int> order;
    // The order runs the table forward, then 14 down to 0, then every (from, to) pair: 15 + 15 +
    // 2×15×15 = 480 switches.
    for (const auto& c : cases)
        order.push_back(c.tab);
    for (int t = 14; t >= 0; --t)
        order.push_back(t);
    for (int from = 0; from < 15; ++from)
        for (int to = 0; to < 15; ++to)
            order.insert(order.end(), {from, to});

    for (int t : order) {
        // The table is indexed by tab number, so row t must describe tab t.
        const auto& c = cases[t];
        SCOPED_TRACE(t);
        m.TabPanel1_Change(t);
        EXPECT_EQ(m.current_tab(), t);
        EXPECT_EQ(m.GBout.visible(), c.out_group);
        EXPECT_EQ(m.GBin.visible(), c.in_group);
        EXPECT_EQ(m.formats.fmtbox.visible(), c.format_group);
        EXPECT_EQ(m.kassignall.visible(), c.assign_all);
        EXPECT_EQ(m.formats.GDmix.visible(), c.downmix);
        EXPECT_EQ(m.lbnotes1().row_count(), c.notes);
        // Tabs with name fields show their own side's and leave the other side's as they were,
        // inside its hidden group; every other tab hides all five.
        if (c.out_names) {
            EXPECT_TRUE(m.loutname.visible() && m.toutname.visible());
        } else if (c.in_names) {
            EXPECT_TRUE(m.linname.visible() && m.tinname.visible() && m.formats.cbalt.visible());
        } else {
            // Streaming name() makes a failure say which of the five fields stayed visible.
            for (const orvel::control* f : std::initializer_list<const orvel::control*>{
                     &m.loutname, &m.toutname, &m.linname, &m.tinname, &m.formats.cbalt})
                EXPECT_FALSE(f->visible()) << f->name();
        }
    }
}

TEST_F(MainWindowTest, ParamTabTakesItsNamesFromMainOutEveryTime) {
    m.open();
    auto& param = m.zorlb(orvel::pg_param);
    auto& main_out = m.zorlb(orvel::pg_main_out);
    main_out.Putname("Front L", 0);
    param.Putname("typed over", 1);

    m.TabPanel1_Change(orvel::pg_param);
    ASSERT_GT(param.row_count(), 1);
    // The name put on "Main Out" row 0 shows up prefixed with "Main-", and getname gives that same
    // prefixed form, which the loop compares row by row.
    EXPECT_EQ(param.cell(0, 0), "Main-Front L");
    for (int i = 0; i < param.row_count(); ++i)
        EXPECT_EQ(param.cell(i, 0), main_out.getname(i)) << i;

    // A name typed over the copy lasts only until the tab is entered again.
    param.Putname("typed over", 1);
    m.TabPanel1_Change(0);
    m.TabPanel1_Change(orvel::pg_param);
    EXPECT_EQ(param.cell(1, 0), main_out.getname(1));

    // A "Main Out" cut short by a file: the rows it lacks keep their names and the tab still shows
    // its own groups.
    while (main_out.row_count() > 10)
        main_out.remove_row(main_out.last_index());
    // Row 12 lies beyond the 10 rows "Main Out" keeps, so nothing is copied into it and the typed
    // name must survive.
    param.Putname("kept", 12);
    m.TabPanel1_Change(0);
    m.TabPanel1_Change(orvel::pg_param);
    EXPECT_EQ(param.cell(9, 0), main_out.getname(9));
    EXPECT_EQ(param.cell(12, 0), "kept");
    EXPECT_TRUE(plat.messages.empty());
    EXPECT_TRUE(m.formats.fmtbox.visible() && m.formats.GDmix.visible());
    EXPECT_FALSE(m.GBout.visible() || m.kassignall.visible());
}

TEST_F(MainWindowTest, StartUpLaysTheDefaultsBeforeLoadingTheLastFile) {
    m.open();
    auto& param = m.zorlb(orvel::pg_param);
    param.set_cell(0, 4, ""); // a straight default the engineer removed
    param.set_cell(3, 9, "-5.0");
    m.formats.kformat_action(5);
    // Filesave takes its target path from this queued answer instead of asking.
    plat.save_answers.push_back((dir.path() / "last.qzt").string());
    m.Filesave();

    // The second window shares the platform and preferences, so open() finds the file the first
    // one saved.
    main_window next{plat};
    next.open();
    EXPECT_EQ(next.window.title(), "last.qzt[*] - Orvel Tavix  1.0");
    EXPECT_EQ(next.zorlb(orvel::pg_param).cell(0, 4), "");
    EXPECT_EQ(next.zorlb(orvel::pg_param).cell(3, 9), "-5.0");
    // Cell (0, 1) was never changed, so its default "0.0" shows that the defaults were laid down
    // before the file was loaded over them.
    EXPECT_EQ(next.zorlb(orvel::pg_param).cell(0, 1), "0.0");
    // Only key 5 is lit, matching kformat_action(5) before the save.
    for (int i = 0; i < 12; ++i) // the keys show the loaded format of "Main Out"
        EXPECT_EQ(next.formats.kformat[static_cast<std::size_t>(i)].lit, i == 5) << i;
    EXPECT_FALSE(next.link_window().window.visible());
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(MainWindowTest, ClearAllResetsEveryPageAndTheErrorList) {
    m.open();
    const auto fresh = all_pages();
    // A trim edited before the clear must come through it unchanged.
    m.lb_trim().set_cell(2, orvel::trim_listbox::trim_column, "-6");
    const auto trims = trim_cells(m.lb_trim());
    // Page 0 keeps format 5 through Clear All while page 8 returns to 3.
    m.zorlb(0).format = 5;
    m.zorlb(8).format = 5;
    scribble();
    m.errors.errorlist.add_row("Main: Left and Cue Ouput's: Studio L Connected to same Output");
    m.errors.kerror.setlit(true);

    m.kclearall_Action();

    EXPECT_EQ(m.errors.errorlist.row_count(), 0);
    EXPECT_TRUE(m.errors.kerror.lit); // the indicator keeps the state of the last sweep
    EXPECT_EQ(trim_cells(m.lb_trim()), trims);
    EXPECT_EQ(m.zorlb(0).format, 5);
    EXPECT_EQ(m.zorlb(8).format, 3);
    auto after = all_pages();
    // The format entry is put back to the fresh value so the rest of page 0's snapshot can be
    // compared whole.
    after[0][1] = fresh[0][1]; // the format entry of the snapshot; checked above
    EXPECT_EQ(after, fresh);
}

TEST_F(MainWindowTest, ClearPageResetsOnlyTheCurrentPage) {
    m.open();
    const auto fresh = all_pages();
    scribble();
    const auto scribbled = all_pages();
    // Tab 3 shows page 3, the only page expected back in its fresh state below.
    m.TabPanel1_Change(3);
    m.kclearpage_Action();
    auto after = all_pages();
    for (int i = 0; i < orvel::page_count; ++i)
        EXPECT_EQ(after[static_cast<std::size_t>(i)],
                  (i == 3 ? fresh : scribbled)[static_cast<std::size_t>(i)])
            << i;
}

// The "Bass M." lamp and the bass rows never disagree: Clear All turns bass management off, Clear Page
// lays a speaker page out again for the flag that stays on.
TEST_F(MainWindowTest, ClearingKeepsBassManagementAndItsRowsTogether) {
    m.open();
    // Turns bass management on before the clears.
    m.formats.kbassm_action();
    ASSERT_TRUE(m.formats.kbassm.lit);
    m.TabPanel1_Change(orvel::pg_alt_out);
    m.kclearpage_Action();
    EXPECT_TRUE(m.formats.kbassm.lit);
    // With the flag still on, Clear Page lays row 10 out as "Lbm" with the bass mark set.
    EXPECT_EQ(m.zorlb(orvel::pg_alt_out).cell(10, 0), "Lbm");
    EXPECT_TRUE(m.zorlb(orvel::pg_alt_out).marks().fbassm);

    m.kclearall_Action();
    EXPECT_FALSE(m.formats.kbassm.lit);
    EXPECT_FALSE(m.cfg().bassm());
    for (int p : {orvel::pg_main_out, orvel::pg_alt_out, orvel::pg_mini}) {
        // After Clear All, every speaker page shows row 10 as "L Top B" without the bass mark.
        EXPECT_EQ(m.zorlb(p).cell(10, 0), "L Top B") << p;
        EXPECT_FALSE(m.zorlb(p).marks().fbassm) << p;
    }
    // The saved setup text records the flag as off too.
    EXPECT_NE(orvel::files::setup_text(m.cfg()).find("Bass.M\tfalse\n"), std::string::npos);
}

TEST_F(MainWindowTest, ClearButtonsOnTrimsChangeNothing) {
    m.open();
    scribble();
    // On the trim tab there is no current page and zorlb rejects the tab with out_of_range, so
    // neither clear button has a page to act on.
    m.TabPanel1_Change(orvel::subr::t_trim);
    const auto before = all_pages();
    m.lb_trim().set_cell(2, orvel::trim_listbox::trim_column, "-6");
    const auto trims = trim_cells(m.lb_trim());

    m.kclearpage_Action();
    m.kclearentry_Action();

    EXPECT_EQ(all_pages(), before);
    EXPECT_EQ(trim_cells(m.lb_trim()), trims);
    EXPECT_TRUE(plat.messages.empty());
    EXPECT_EQ(m.current_page(), nullptr);
    EXPECT_THROW(m.zorlb(orvel::subr::t_trim), std::out_of_range);
}

TEST_F(MainWindowTest, ClearEntryClearsTheSelectedRowsLocation) {
    m.open();
    auto& cue = m.zorlb(orvel::pg_cue_out);
    for (int c = 1; c <= 3; ++c)
        cue.set_cell(2, c, "x");
    // Clear Entry acts on the selected row: row 2 here, columns 1 to 3.
    cue.set_selected_row(2);
    m.TabPanel1_Change(orvel::pg_cue_out);
    m.kclearentry_Action();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(cue.cell(2, c), "") << c;
}

TEST_F(MainWindowTest, CloseQuitsWithoutAsking) {
    m.open();
    m.close();
    // Exactly one quit, with no question asked and no save requested.
    EXPECT_EQ(plat.quits, 1);
    EXPECT_TRUE(plat.questions.empty());
    EXPECT_TRUE(plat.save_requests.empty());
}

} // namespace
