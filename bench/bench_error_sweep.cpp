// One error sweep ("Error Chk") over a fully assigned configuration without clashes, and with every
// speaker output also used by a cue output (many messages).
#include <benchmark/benchmark.h>

#include "bench_support.h"

using namespace orvel;

namespace {

void BM_ErrorSweepNoClash(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    m.open();
    bench::populate(m);
    for (auto _ : state) {
        m.Check_errors();
        benchmark::DoNotOptimize(m.errorlist.row_count());
    }
}
BENCHMARK(BM_ErrorSweepNoClash)->Unit(benchmark::kMicrosecond);

void BM_ErrorSweepWithClashes(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    m.open();
    bench::populate(m);
    auto& cue = m.zorlb(pg_cue_out);
    for (int r = 0; r < cue.row_count(); ++r)
        cue.set_cell(r, col_ref, m.zorlb(pg_main_out).cell(r, col_ref));
    for (auto _ : state) {
        m.Check_errors();
        benchmark::DoNotOptimize(m.errorlist.row_count());
    }
    state.counters["errors"] = m.errorlist.row_count();
}
BENCHMARK(BM_ErrorSweepWithClashes)->Unit(benchmark::kMicrosecond);

} // namespace
