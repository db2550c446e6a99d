// One error sweep ("Error Chk") over a fully assigned configuration without clashes, and with every
// speaker output also used by a cue output (many messages); and the clash marks of the grids, swept
// again after every change, on the same pages and on a page whose rows all share one output.
#include <array>
#include <string>

#include <benchmark/benchmark.h>

#include "pages/clash_sweep.h"

#include "bench_support.h"

using namespace orvel;

namespace {

void BM_ErrorSweepNoClash(benchmark::State& state) {
    bench::populated_window w;
    auto& m = w.m;
    for (auto _ : state) {
        m.errors.Runerrorcheck();
        benchmark::DoNotOptimize(m.errors.errorlist.row_count());
    }
}
BENCHMARK(BM_ErrorSweepNoClash)->Unit(benchmark::kMicrosecond);

void BM_ErrorSweepWithClashes(benchmark::State& state) {
    bench::populated_window w;
    auto& m = w.m;
    bench::clash_cue_with_main(m);
    for (auto _ : state) {
        m.errors.Runerrorcheck();
        benchmark::DoNotOptimize(m.errors.errorlist.row_count());
    }
    state.counters["errors"] = m.errors.errorlist.row_count();
}
BENCHMARK(BM_ErrorSweepWithClashes)->Unit(benchmark::kMicrosecond);

std::array<const zor_lb*, pg_param + 1> output_pages(main_window& m) {
    std::array<const zor_lb*, pg_param + 1> pages{};
    for (int p = 0; p <= pg_param; ++p)
        pages[static_cast<std::size_t>(p)] = &m.zorlb(p);
    return pages;
}

void BM_ClashMarksWithClashes(benchmark::State& state) {
    bench::populated_window w;
    auto& m = w.m;
    bench::clash_cue_with_main(m);
    const auto pages = output_pages(m);
    for (auto _ : state) {
        const clash_marks marks(pages);
        benchmark::DoNotOptimize(marks.count(pg_cue_out, 0));
    }
}
BENCHMARK(BM_ClashMarksWithClashes)->Unit(benchmark::kMicrosecond);

// Every row of "Talk Out" on one output: each row clashes with all the others, yet only a few are
// kept per row, so the time grows with the rows, not with their square.
void BM_ClashMarksOneSharedOutput(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    m.open();
    auto& talk = m.zorlb(pg_talk_out);
    for (int r = 0; r < static_cast<int>(state.range(0)); ++r) {
        const int row = talk.add_row("T" + std::to_string(r));
        talk.set_cell(row, col_ref, "600");
    }
    const auto pages = output_pages(m);
    for (auto _ : state) {
        const clash_marks marks(pages);
        benchmark::DoNotOptimize(marks.count(pg_talk_out, 0));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClashMarksOneSharedOutput)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace
