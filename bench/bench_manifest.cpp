// Reading a facility manifest: rooms by the thousand, each checked against every other for a shared name
// or unit. The time per room should not grow with the count, and the memory stays a small multiple
// of the text (reported as the counter "peak_rss_mb", the process's high-water mark so far).
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "facility_manifest.h"

namespace {

std::string facility_text(std::size_t rooms) {
    std::string text;
    text.reserve(rooms * 96);
    char serial[32];
    for (std::size_t i = 0; i < rooms; ++i) {
        // Bytes below 0x40 only: serials compare ignoring the case of ASCII letters.
        std::snprintf(serial, sizeof serial, "002C3A41FF0A%02zX%02zX%02zX00", (i >> 12) & 63, (i >> 6) & 63,
                      i & 63);
        text += "[[room]]\nname = \"Room " + std::to_string(i) + "\"\nunit = \"" + serial +
                "\"\nfile = \"rooms/room" + std::to_string(i) + ".qzt\"\n";
    }
    return text;
}

void BM_ReadManifest(benchmark::State& state) {
    const auto rooms = static_cast<std::size_t>(state.range(0));
    const std::string text = facility_text(rooms);
    for (auto _ : state) {
        auto f = orvel::manifest::parse_manifest(text, "/site/facility.toml");
        benchmark::DoNotOptimize(f.rooms.data());
    }
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["peak_rss_mb"] = static_cast<double>(use.ru_maxrss) / 1024.0;
    state.counters["rooms_per_s"] =
        benchmark::Counter(static_cast<double>(rooms), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadManifest)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
