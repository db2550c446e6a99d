// Setup files built to cost much for their size: many rows with distinct references (each reference
// once met every row), many rows sharing one reference (one error line per pair of rows), and a 1 MB
// file of short rows (memory held by the loaded pages, counted as heap bytes in use after the load).
#include <malloc.h>

#include <benchmark/benchmark.h>

#include "files/setup_file.h"

#include "bench_support.h"

using namespace orvel;

namespace {

/// n rows in `section`, row k named "Out k" on reference `ref(k)`.
template <typename ref_of> std::string rows_file(const char* section, int n, ref_of ref) {
    std::string t = section;
    t += '\n';
    for (int k = 1; k <= n; ++k) {
        const std::string r = ref(k);
        t += r;
        t += "\tOut ";
        t += std::to_string(k);
        t += "\tAES\t1\t";
        t += r;
        t += '\n';
    }
    return t;
}

std::string distinct_refs(int n) {
    return rows_file("[Cue Outputs]", n, [](int k) { return std::to_string(k); });
}

std::string shared_ref(int n) {
    return rows_file("[Cue Outputs]", n, [](int) { return std::string("513"); });
}

void check_file(benchmark::State& state, const std::string& text) {
    bench::null_platform plat;
    main_window m(plat);
    m.open();
    files::read_setup_text(m.cfg(), text);
    for (auto _ : state) {
        m.errors.Runerrorcheck();
        benchmark::DoNotOptimize(m.errors.errorlist.row_count());
    }
    state.counters["rows"] = static_cast<double>(m.zorlb(pg_cue_out).row_count());
    state.counters["list_rows"] = m.errors.errorlist.row_count();
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

void BM_CheckDistinctRefs(benchmark::State& state) {
    check_file(state, distinct_refs(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CheckDistinctRefs)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

void BM_CheckSharedRef(benchmark::State& state) {
    check_file(state, shared_ref(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CheckSharedRef)->Arg(4000)->Unit(benchmark::kMillisecond);

/// Every line of the shared-reference file built and handed on, as orvelctl check prints them.
void BM_CheckSharedRefAllLines(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    m.open();
    files::read_setup_text(m.cfg(), shared_ref(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const std::size_t found =
            m.errors.Runerrorcheck([&bytes](const std::string& line) { bytes += line.size() + 1; });
        benchmark::DoNotOptimize(found);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CheckSharedRefAllLines)->Arg(4000)->Unit(benchmark::kMillisecond);

/// Heap bytes in use by the loaded pages of a 1 MB file of short rows, per byte of the file.
void load_memory(benchmark::State& state, const char* section) {
    std::string text = section;
    text += '\n';
    for (int k = 1; text.size() < 1000000; ++k) {
        const std::string n = std::to_string(k);
        text += n + "\tOut " + n + "\tAES\t1\t" + n + '\n';
    }
    double held = 0;
    for (auto _ : state) {
        bench::null_platform plat;
        main_window m(plat);
        m.open();
        const auto before = mallinfo2().uordblks;
        files::read_setup_text(m.cfg(), text);
        held = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(m.zorlb(pg_main_out).row_count());
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.counters["heap_bytes"] = held;
    state.counters["x_file"] = held / static_cast<double>(text.size());
}

void BM_LoadMemoryCueRows(benchmark::State& state) {
    load_memory(state, "[Cue Outputs]");
}
BENCHMARK(BM_LoadMemoryCueRows)->Unit(benchmark::kMillisecond);

void BM_LoadMemorySpeakerRows(benchmark::State& state) {
    load_memory(state, "[Main Speakers]");
}
BENCHMARK(BM_LoadMemorySpeakerRows)->Unit(benchmark::kMillisecond);

} // namespace
