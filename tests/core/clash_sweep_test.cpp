// The indexed error sweep against the walk it replaces, on random pages with few distinct references,
// and the clashes by row that the grid marks, against the lines of that walk.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pages/clash_sweep.h"
#include "pages/zor_lb.h"

namespace orvel {
namespace {

using lines = std::vector<std::string>;
constexpr int checked_pages = pg_param + 1;

/// The sweep as the main window ran it before the index: every named reference walked with
/// getnextref and compared row by row with Check_clash on each page concerned.
lines walked_sweep(std::array<zor_lb, checked_pages>& pages) {
    lines out;
    for (auto& p : pages)
        p.ev.errorout = [&out](const std::string& text) { out.push_back(text); };
    for (auto& p : pages)
        p.rsterrpoint();
    for (int i = 0; i < checked_pages; ++i) {
        auto& source = pages[static_cast<std::size_t>(i)];
        source.rsterrpoint();
        const int first = source.speaker_page() ? pg_cue_out : 0;
        std::string ref;
        std::string name;
        for (;;) {
            source.getnextref(ref, name);
            if (ref.empty()) break;
            for (int j = first; j < checked_pages; ++j)
                pages[static_cast<std::size_t>(j)].Check_clash(ref, name);
        }
        source.rsterrpoint();
    }
    return out;
}

struct swept {
    lines out;
    std::size_t total;
};

swept indexed_sweep(const std::array<zor_lb, checked_pages>& pages, std::size_t max_lines) {
    std::array<const zor_lb*, checked_pages> ptrs{};
    for (std::size_t i = 0; i < pages.size(); ++i)
        ptrs[i] = &pages[i];
    swept s;
    s.total = clash_sweep(
        ptrs, [&s](const std::string& line) { s.out.push_back(line); }, max_lines);
    return s;
}

std::array<zor_lb, checked_pages> make_pages() {
    return {zor_lb(0), zor_lb(1), zor_lb(2), zor_lb(3), zor_lb(4), zor_lb(5), zor_lb(6), zor_lb(7)};
}

// Names and references are drawn from small sets, so that rows share references often, also in
// other letter cases, and some rows lack a name or a reference or stop before the Ref column.
void fill_randomly(std::array<zor_lb, checked_pages>& pages, std::mt19937& rng) {
    const char* const names[] = {"", "L", "R", "Centre", "Ls"};
    const char* const refs[] = {"", "513", "A:1", "a:1", "b", "B", " ", "600", "\xC3\x84x", "\xC3\xA4x"};
    const char* const snames[] = {"Main", "Cue Ouput's", "", "DownMix"};
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (auto& p : pages) {
        p.set_column_count(pick(2) ? 5 : 3);
        p.sname = snames[pick(4)];
        p.foutput = pick(4) != 0;
        const int rows = pick(5) == 0 ? 0 : pick(14);
        for (int r = 0; r < rows; ++r) {
            p.add_row(names[pick(5)]);
            if (pick(6) != 0) p.set_cell(r, col_ref, refs[pick(10)]);
        }
    }
}

TEST(ClashSweep, GivesTheLinesOfTheWalkInItsOrder) {
    std::mt19937 rng(20240613);
    std::size_t nonempty = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        auto pages = make_pages();
        fill_randomly(pages, rng);
        const lines expected = walked_sweep(pages);
        nonempty += !expected.empty();

        // The error cursors play no part in the indexed sweep, and stay where they are.
        for (auto& p : pages)
            p.errpoint = 2;
        const swept all = indexed_sweep(pages, SIZE_MAX);
        ASSERT_EQ(all.out, expected);
        EXPECT_EQ(all.total, expected.size());

        // A bounded sweep gives the first lines and still counts them all.
        const std::size_t limit = expected.size() / 3;
        const swept first = indexed_sweep(pages, limit);
        EXPECT_EQ(first.out, lines(expected.begin(), expected.begin() + static_cast<long>(limit)));
        EXPECT_EQ(first.total, expected.size());
        for (const auto& p : pages)
            EXPECT_EQ(p.errpoint, 2);
    }
    // The random pages do clash, most of the time.
    EXPECT_GT(nonempty, 300u);
}

// Rows named after their page and place, so that each line of the walk names its two rows.
void fill_named(std::array<zor_lb, checked_pages>& pages, std::mt19937& rng) {
    const char* const refs[] = {"", "513", "A:1", "a:1", "b", "600"};
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        auto& page = pages[p];
        page.set_column_count(4);
        page.sname = "P" + std::to_string(p);
        const int rows = pick(12);
        for (int r = 0; r < rows; ++r) {
            page.add_row(pick(6) ? "n" + std::to_string(r) : std::string());
            page.set_cell(r, col_ref, refs[pick(6)]);
        }
    }
}

// "P<i>: n<r> and P<j>-n<s> Connected to same ..." as its two rows.
std::pair<page_row, page_row> rows_of(const std::string& line) {
    int i = 0, r = 0, j = 0, s = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "P%d: n%d and P%d-n%d", &i, &r, &j, &s), 4) << line;
    return {{i, r}, {j, s}};
}

TEST(ClashMarks, AreTheRowsOfTheLinesOfTheCheck) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        auto pages = make_pages();
        fill_named(pages, rng);
        std::map<std::pair<int, int>, std::vector<page_row>> expected;
        for (const std::string& line : walked_sweep(pages)) {
            const auto [walked, other] = rows_of(line);
            expected[{walked.page, walked.row}].push_back(other);
        }

        std::array<const zor_lb*, checked_pages> ptrs{};
        for (std::size_t i = 0; i < pages.size(); ++i)
            ptrs[i] = &pages[i];
        const clash_marks marks(ptrs);
        for (int p = 0; p < checked_pages; ++p) {
            for (int r = 0; r < pages[static_cast<std::size_t>(p)].row_count(); ++r) {
                const auto it = expected.find({p, r});
                const std::vector<page_row> want =
                    it == expected.end() ? std::vector<page_row>{} : it->second;
                ASSERT_EQ(marks.count(p, r), want.size()) << p << "/" << r;
                ASSERT_EQ(marks.marked(p, r), !want.empty());
                const auto kept = std::min(want.size(), clash_marks::kept_per_row);
                const auto others = marks.others(p, r);
                ASSERT_TRUE(std::equal(others.begin(), others.end(), want.begin(),
                                       want.begin() + static_cast<long>(kept)));
                // Each clash is marked at both of its rows.
                for (const page_row& o : others) {
                    const auto back = expected.find({o.page, o.row});
                    ASSERT_NE(back, expected.end());
                    EXPECT_NE(std::find(back->second.begin(), back->second.end(), page_row{p, r}),
                              back->second.end());
                }
            }
        }
        EXPECT_TRUE(marks.same_page(clash_marks(ptrs), 0));
    }
}

TEST(ClashMarks, TipNamesThePageAndRowCountedFromOneAndCountsTheRest) {
    auto pages = make_pages();
    std::array<const zor_lb*, checked_pages> ptrs{};
    for (std::size_t i = 0; i < pages.size(); ++i)
        ptrs[i] = &pages[i];
    const char* const names[checked_pages] = {"Main Out", "Alt Out", "Mini",  "Cue Out",
                                              "Talk Out", "Meter's", "D.Mix", "Param"};
    for (auto& p : pages)
        p.set_column_count(4);
    // Two speaker pages share 513 with each other (no clash) and with a cue row.
    pages[0].add_row("Left");
    pages[0].set_cell(0, col_ref, "513");
    pages[1].add_row("Right");
    pages[1].set_cell(0, col_ref, "513");
    pages[3].add_row("Cue A");
    pages[3].add_row("Cue B");
    pages[3].set_cell(1, col_ref, "513");
    // Twelve talkback rows on one output: each clashes with eleven.
    for (int r = 0; r < 12; ++r) {
        pages[4].add_row("T" + std::to_string(r));
        pages[4].set_cell(r, col_ref, "600");
    }

    const clash_marks marks(ptrs);
    EXPECT_EQ(clash_tip(marks, ptrs, names, 0, 0), "Also used by Cue Out row 2 (Cue B)");
    EXPECT_EQ(clash_tip(marks, ptrs, names, 3, 1),
              "Also used by Main Out row 1 (Left)\nAlso used by Alt Out row 1 (Right)");
    EXPECT_EQ(clash_tip(marks, ptrs, names, 3, 0), "");
    EXPECT_EQ(marks.count(4, 11), 11u);
    const std::string tip = clash_tip(marks, ptrs, names, 4, 11);
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "Also used by Talk Out row 1 (T0)");
    EXPECT_EQ(tip.substr(tip.rfind('\n') + 1), "and 3 more");

    // Clearing the cue row's reference takes its marks away from the speaker rows too.
    clash_marks before = marks;
    pages[3].set_cell(1, col_ref, "");
    const clash_marks after(ptrs);
    EXPECT_FALSE(after.marked(0, 0));
    EXPECT_FALSE(after.same_page(before, 0));
    EXPECT_TRUE(after.same_page(before, 4));
}

} // namespace
} // namespace orvel
