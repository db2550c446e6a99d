/*
 * Times constructing one zor_lb page, calling Init, and reading its row count.
 */
#include <benchmark/benchmark.h>

#include "pages/zor_lb.h"

static void BM_InitMainOut(benchmark::State& state) {
    for (auto _ : state) {
        orvel::zor_lb g(0);
        g.Init();
        benchmark::DoNotOptimize(g.row_count());
    }
}
BENCHMARK(BM_InitMainOut);
