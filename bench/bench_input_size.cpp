// Memory that hostile inputs cost: a setup file of empty lines, a load that switches bass management on
// and off line after line (through the edit history, as the editor loads), and a large preferences
// file of which 256 lines are used. Each is run in a child process whose peak resident size is the
// figure; the timings are of the child's whole run.
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "files/config.h"
#include "files/setup_file.h"

#include "bench_support.h"

namespace {

/// Peak resident bytes of a forked child that runs `work`, less those of one that runs nothing: what
/// the work itself cost at its peak.
double child_peak_bytes(const std::function<void()>& work) {
    const auto peak_of = [](const std::function<void()>& f) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            f();
            ::_exit(0);
        }
        int status = 0;
        rusage ru{};
        ::wait4(pid, &status, 0, &ru);
        return static_cast<double>(ru.ru_maxrss) * 1024.0;
    };
    return peak_of(work) - peak_of([] {});
}

} // namespace

using namespace orvel;

namespace {

/// A setup file of MB megabytes of empty lines after one header, read into a configuration.
void BM_LoadEmptyLines(benchmark::State& state) {
    std::string text = "[Cue Outputs]\n";
    text.append(static_cast<std::size_t>(state.range(0)) << 20, '\n');
    double peak = 0;
    for (auto _ : state)
        peak = child_peak_bytes([&] {
            configuration c;
            if (files::is_setup_text(text)) files::read_setup_text(c, text);
        });
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["peak_bytes"] = peak;
}
BENCHMARK(BM_LoadEmptyLines)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

/// A load through the edit history of a file whose "[Flags]" switch bass management on and off N
/// times: the history's bytes and the load's peak heap.
void BM_LoadBassToggles(benchmark::State& state) {
    std::string text = "[Flags]\n";
    for (int k = 0; k < state.range(0); ++k)
        text += "Bass.M\tTrue\nBass.M\tfalse\n";
    double peak = 0, history = 0;
    const auto load = [&] {
        bench::null_platform plat;
        main_window m(plat);
        m.open();
        m.history().clear();
        m.load_setup_text("toggles.qzt", text);
        return static_cast<double>(m.history().bytes_held());
    };
    for (auto _ : state)
        peak = child_peak_bytes([&] { load(); });
    history = load();
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["peak_bytes"] = peak;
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
    double peak = 0;
    for (auto _ : state)
        peak = child_peak_bytes([&] {
            struct folder_platform : bench::null_platform {
                std::string folder;
                std::string app_data_folder() override { return folder; }
            } p;
            p.folder = dir.string();
            config::store store;
            store.initconfig(p, "prefs");
            benchmark::DoNotOptimize(store.parray[255].size());
        });
    state.counters["peak_bytes"] = peak;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLargePreferences)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace
