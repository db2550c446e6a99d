// Saving and loading a fully populated setup file, through the same calls as the editor's buttons.
#include <filesystem>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"

using namespace orvel;

namespace {

// The process id is part of the name, so runs in different processes do not write the same file.
std::string temp_file() {
    return (std::filesystem::temp_directory_path() / ("orvel-bench-" + std::to_string(::getpid()) + ".qzt"))
        .string();
}

void BM_SaveSetupFile(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    m.open();
    bench::populate(m);
    const auto path = temp_file();
    for (auto _ : state) {
        // getunassigned on the Main Out page runs before every save, so its cost is timed with the
        // save.
        m.zorlb(pg_main_out).getunassigned();
        if (!m.save_setup_file(path)) state.SkipWithError("cannot write the setup file");
    }
    // The size of the file left by the last save.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveSetupFile)->Unit(benchmark::kMicrosecond);

void BM_LoadSetupFile(benchmark::State& state) {
    bench::null_platform plat;
    const auto path = temp_file();
    {
        main_window source(plat);
        source.open();
        bench::populate(source);
        if (!source.save_setup_file(path)) state.SkipWithError("cannot write the setup file");
    }
    main_window m(plat);
    m.open();
    // Each iteration loads the same file into the same window, over the previous load, and the
    // result is not checked.
    for (auto _ : state)
        m.Fileload(path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSetupFile)->Unit(benchmark::kMicrosecond);

} // namespace
