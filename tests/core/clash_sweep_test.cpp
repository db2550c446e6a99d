// The indexed error sweep against the walk it replaces, on random pages with few distinct references.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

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

} // namespace
} // namespace orvel
