// What a script pays per file: whole orvelctl processes against the plainest tools doing the same
// kind of job, run in pairs so both meet the same machine. Each iteration runs one of each; the CPU
// time (user and system) of each child is summed. Counters: the CPU per run of each, and their ratio,
// which should stay within 3:
// - `orvelctl check` of the example setup file against `cat` of it;
// - `orvelctl --help` against /bin/true.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "child_process.h"

namespace {

const std::string example = ORVEL_EXAMPLES "/studio-a.qzt";

void pair(benchmark::State& state, const std::vector<std::string>& ours,
          const std::vector<std::string>& plain) {
    orvel::bench::cpu_pairs(state, {"orvelctl", ours}, {"plain", plain});
}

void BM_CheckVsCat(benchmark::State& state) {
    pair(state, {ORVELCTL_PATH, "check", example}, {"/bin/cat", example});
}
BENCHMARK(BM_CheckVsCat)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_HelpVsTrue(benchmark::State& state) {
    pair(state, {ORVELCTL_PATH, "--help"}, {"/bin/true"});
}
BENCHMARK(BM_HelpVsTrue)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
