// Building the four data blocks from a fully populated configuration.
#include <benchmark/benchmark.h>

#include "bench_support.h"

using namespace orvel;

namespace {

using populated = bench::populated_window;

// Times building all four blocks in turn on each iteration, for comparison with the single-block
// benchmarks below.
void BM_AllFourBlocks(benchmark::State& state) {
    // Populated once before the loop, so only building the blocks is timed.
    populated p;
    for (auto _ : state) {
        // DoNotOptimize keeps each result in use, so the compiler cannot drop the calls.
        benchmark::DoNotOptimize(p.m.Orveldata5());
        benchmark::DoNotOptimize(p.m.Orvelnames6());
        benchmark::DoNotOptimize(p.m.palletnames());
        benchmark::DoNotOptimize(p.m.gettrims());
    }
}
BENCHMARK(BM_AllFourBlocks);

// Times the Orveldata5 block on its own.
void BM_IoMapBlock(benchmark::State& state) {
    populated p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.m.Orveldata5());
}
BENCHMARK(BM_IoMapBlock);

// Times the Orvelnames6 block on its own.
void BM_NamesBlock(benchmark::State& state) {
    populated p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.m.Orvelnames6());
}
BENCHMARK(BM_NamesBlock);

} // namespace
