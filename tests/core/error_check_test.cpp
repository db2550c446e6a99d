// The error sweep over the output pages, the error list and its indicator key.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace orvel {
namespace {

using lines = std::vector<std::string>;

// Each test gets a new fake platform and a main window built on it, so no references or list rows
// carry over between tests.
class ErrorCheck : public ::testing::Test {
protected:
    // Writes a reference into the ref column of one row of a page; the error list only changes
    // when a sweep runs afterwards.
    void assign(int page, int row, const std::string& ref) { w.zorlb(page).set_cell(row, col_ref, ref); }

    testing::fake_platform plat;
    // Declared after plat, so plat already exists when the window is built on it.
    main_window w{plat};
};

TEST_F(ErrorCheck, AFreshConfigurationHasNoErrors) {
    EXPECT_EQ(w.errors.kerror.caption, "Error List");
    EXPECT_EQ(w.errors.kerror.litcolor, (rgb{255, 0, 0}));
    // A sweep with no references set finds nothing and leaves the indicator unlit.
    w.chkclash_Action();
    EXPECT_EQ(w.errors.errorlist.row_count(), 0);
    EXPECT_FALSE(w.errors.kerror.lit);
}

TEST_F(ErrorCheck, SweepListsClashesInSweepOrder) {
    struct assignment {
        int page, row;
        const char* ref;
    };
    struct scenario {
        const char* what;
        std::vector<assignment> refs;
        lines expected;
    };
    // Each clash is reported once from each side, and lines come in page order, not assignment
    // order: in the last case pages 2, 4 and 5 share "A:1"/"a:1", so each of the three rows gets a
    // line for each of the other two, six in all.
    const scenario scenarios[] = {
        {"speaker pages may share an output", {{0, 0, "513"}, {1, 0, "513"}, {2, 0, "513"}}, {}},
        {"input pages take no part", {{8, 0, "513"}, {9, 0, "513"}, {0, 0, "513"}, {13, 0, "513"}}, {}},
        {"speaker and cue output, from both sides",
         {{0, 0, "513"}, {3, 0, "513"}},
         {"Main: Left and Cue Ouput's-Studio L/S O/P Left Connected to same Output",
          "Cue Ouput's: Studio L/S O/P Left and Main-Left Connected to same Output"}},
        {"two rows of one page, once from each",
         {{3, 0, "600"}, {3, 2, "600"}},
         {"Cue Ouput's: Studio L/S O/P Left and Cue Ouput's-Cue O/P 1 Left Connected to same Output",
          "Cue Ouput's: Cue O/P 1 Left and Cue Ouput's-Studio L/S O/P Left Connected to same Output"}},
        {"pages in order, letter case ignored",
         {{5, 0, "A:1"}, {4, 1, "a:1"}, {2, 2, "A:1"}},
         {"Mini: Centre and T/B Ouput's-External T/B O/P Connected to same Output",
          "Mini: Centre and -Meter Left Connected to same Output",
          "T/B Ouput's: External T/B O/P and Mini-Centre Connected to same Output",
          "T/B Ouput's: External T/B O/P and -Meter Left Connected to same Output",
          ": Meter Left and Mini-Centre Connected to same Output",
          ": Meter Left and T/B Ouput's-External T/B O/P Connected to same Output"}},
    };
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.what);
        // Clears every page first, so references from the previous scenario cannot add clashes.
        w.kclearall_Action();
        for (const auto& a : s.refs)
            assign(a.page, a.row, a.ref);
        w.chkclash_Action();
        EXPECT_EQ(w.errors.errorlist.rows(), s.expected);
        EXPECT_EQ(w.errors.kerror.lit, !s.expected.empty());
        // After every sweep, pages up to pg_param hold errpoint -1 and later pages hold 0, whether
        // or not anything clashed.
        for (int p = 0; p < page_count; ++p)
            EXPECT_EQ(w.zorlb(p).errpoint, p <= pg_param ? -1 : 0) << p;
    }
}

TEST_F(ErrorCheck, TheListHoldsTheFirstLinesAndSaysHowManyMore) {
    // k extra "Main Out" rows on the reference of one "Cue Out" row: k lines from each side.
    const std::size_t limit = error_group::error_list_limit;
    // The number of findings grows with k, so the test covers a run of sizes near and far above
    // the list limit.
    for (const int k : {500, 501, 4000}) {
        SCOPED_TRACE(k);
        main_window m(plat);
        m.zorlb(pg_cue_out).set_cell(0, col_ref, "513");
        auto& main_out = m.zorlb(pg_main_out);
        for (int n = 0; n < k; ++n)
            main_out.set_cell(main_out.add_row("S" + std::to_string(n)), col_ref, "513");

        lines all;
        const std::size_t found =
            m.errors.Runerrorcheck([&all](const std::string& line) { all.push_back(line); });
        // The clash lines, then a finding for each row past the 64 the I/O map carries.
        const std::size_t clashes = 2u * static_cast<std::size_t>(k);
        // For k = 500 there are 1000 clash lines, plus one finding for each Main Out row beyond
        // 64, counting the rows the page already had.
        ASSERT_EQ(found, clashes + static_cast<std::size_t>(main_out.row_count() - 64));
        ASSERT_EQ(all.size(), found);
        // Main Out lines come first; the cue row's lines follow, naming the main rows in order, so
        // the last clash line names the last added row.
        EXPECT_EQ(all[clashes - 1], "Cue Ouput's: Studio L/S O/P Left and Main-S" + std::to_string(k - 1) +
                                        " Connected to same Output");
        EXPECT_EQ(all.back(), "Main Out row " + std::to_string(main_out.row_count()) + " S" +
                                  std::to_string(k - 1) +
                                  ": Ref 513 is not sent: the I/O map carries rows 1 to 64");

        // Run 0 reads the list that Runerrorcheck filled; run 1 checks that chkclash_Action
        // rebuilds the same list.
        for (int run = 0; run < 2; ++run) {
            if (run == 1) m.chkclash_Action();
            const auto& held = m.errors.errorlist.rows();
            if (found <= limit) {
                EXPECT_EQ(held, all);
                continue;
            }
            // Past the limit the list keeps exactly limit lines plus one summary line that counts
            // the dropped findings.
            ASSERT_EQ(held.size(), limit + 1);
            EXPECT_EQ(lines(held.begin(), held.end() - 1), lines(all.begin(), all.begin() + limit));
            EXPECT_EQ(held.back(), "... and " + std::to_string(found - limit) + " more");
            EXPECT_TRUE(m.errors.kerror.lit);
        }
    }
}

TEST_F(ErrorCheck, ClearAllEmptiesTheListButKeepsTheKey) {
    assign(0, 0, "513");
    assign(6, 4, "513");
    w.chkclash_Action();
    EXPECT_EQ(w.errors.errorlist.row_count(), 2);
    EXPECT_TRUE(w.errors.kerror.lit);

    // Clear all empties the list but does not unlight the key.
    w.kclearall_Action();
    EXPECT_EQ(w.errors.errorlist.row_count(), 0);
    EXPECT_TRUE(w.errors.kerror.lit);

    // Only the next sweep, which now finds nothing, turns the key off.
    w.chkclash_Action();
    EXPECT_FALSE(w.errors.kerror.lit);
}

TEST_F(ErrorCheck, ClicksAndClearingKeysRunTheCheck) {
    assign(0, 3, "700");
    assign(3, 1, "700");
    auto& main_out = w.zorlb(pg_main_out);
    // A click on a cell runs the sweep, with no separate call needed.
    main_out.Event_CellClick(3, col_name);
    EXPECT_EQ(w.errors.errorlist.rows(),
              (lines{"Main: R.rear and Cue Ouput's-Studio L/S O/P Right Connected to same Output",
                     "Cue Ouput's: Studio L/S O/P Right and Main-R.rear Connected to same Output"}));
    EXPECT_TRUE(w.errors.kerror.lit);

    // Each sweep starts from an empty list.
    w.chkclash_Action();
    EXPECT_EQ(w.errors.errorlist.row_count(), 2);

    main_out.set_selected_row(3);
    // A space on the selected row removes that row's reference, so the sweep it runs finds no
    // clash.
    main_out.Event_KeyDown(" ");
    EXPECT_EQ(w.errors.errorlist.row_count(), 0);
    EXPECT_FALSE(w.errors.kerror.lit);
}

// A loaded file's clashes show at once, without a click.
TEST_F(ErrorCheck, LoadingAFileRunsTheCheck) {
    testing::temp_dir dir;
    const auto path = (dir.path() / "clash.qzt").string();
    assign(0, 3, "700");
    assign(3, 1, "700");
    // The saved file carries the two clashing references into the new window.
    ASSERT_TRUE(w.save_setup_file(path));

    main_window fresh(plat);
    fresh.open();
    // Opening the new window runs no check on its own empty setup, so any rows after the load come
    // from the loaded file.
    ASSERT_EQ(fresh.errors.errorlist.row_count(), 0);
    EXPECT_TRUE(fresh.Fileload(path));
    EXPECT_EQ(fresh.errors.errorlist.row_count(), 2);
    EXPECT_TRUE(fresh.errors.kerror.lit);
}

} // namespace
} // namespace orvel
