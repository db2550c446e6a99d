// Memory that hostile inputs cost: a setup file of empty lines, a load that switches bass management on
// and off line after line (through the edit history, as the editor loads), and a large preferences
// file of which 256 lines are used. Peak heap bytes are counted by this program's own allocator hooks;
// the figures are counters, not timings.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include <malloc.h>
#include <unistd.h>

#include "bench_support.h"
#include "files/config.h"
#include "files/setup_file.h"

namespace {

std::atomic<std::size_t> in_use{0};
std::atomic<std::size_t> peak{0};

void note_alloc(std::size_t n) {
    const std::size_t now = in_use += n;
    std::size_t p = peak.load();
    while (now > p && !peak.compare_exchange_weak(p, now)) {
    }
}

/// Peak heap bytes above what was in use when it was made.
struct peak_meter {
    std::size_t start = in_use.load();
    peak_meter() { peak = start; }
    double bytes() const { return static_cast<double>(peak.load() - start); }
};

} // namespace

void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    note_alloc(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (p) in_use -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

using namespace orvel;

namespace {

/// A setup file of MB megabytes of empty lines after one header, read into a configuration.
void BM_LoadEmptyLines(benchmark::State& state) {
    std::string text = "[Cue Outputs]\n";
    text.append(static_cast<std::size_t>(state.range(0)) << 20, '\n');
    double held = 0;
    for (auto _ : state) {
        configuration c;
        peak_meter meter;
        if (files::is_setup_text(text)) files::read_setup_text(c, text);
        held = meter.bytes();
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["peak_heap_bytes"] = held;
}
BENCHMARK(BM_LoadEmptyLines)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

/// A load through the edit history of a file whose "[Flags]" switch bass management on and off N
/// times: the history's bytes and the load's peak heap.
void BM_LoadBassToggles(benchmark::State& state) {
    std::string text = "[Flags]\n";
    for (int k = 0; k < state.range(0); ++k)
        text += "Bass.M\tTrue\nBass.M\tfalse\n";
    double held = 0, history = 0;
    for (auto _ : state) {
        bench::null_platform plat;
        main_window m(plat);
        m.open();
        m.history().clear();
        peak_meter meter;
        m.load_setup_text("toggles.qzt", text);
        held = meter.bytes();
        history = static_cast<double>(m.history().bytes_held());
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["peak_heap_bytes"] = held;
    state.counters["history_bytes"] = history;
}
BENCHMARK(BM_LoadBassToggles)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

/// Start-up's read of a preferences file of MB megabytes of short lines, of which 256 are used.
void BM_LoadLargePreferences(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("orvel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "prefs.ini", std::ios::binary);
        const std::string line = "a preferences line\n";
        for (std::size_t n = 0; n < (static_cast<std::size_t>(state.range(0)) << 20); n += line.size())
            out << line;
    }
    double held = 0;
    for (auto _ : state) {
        config::store store;
        peak_meter meter;
        struct folder_platform : bench::null_platform {
            std::string folder;
            std::string app_data_folder() override { return folder; }
        } p;
        p.folder = dir.string();
        store.initconfig(p, "prefs");
        held = meter.bytes();
        benchmark::DoNotOptimize(store.parray[255].size());
    }
    state.counters["peak_heap_bytes"] = held;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLargePreferences)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
