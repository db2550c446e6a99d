// Undo and redo on a fully populated configuration, and the memory a thousand steps hold.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include "pages/edit_history.h"
#include "files/setup_file.h"

#include "bench_support.h"

// Live heap bytes of the program, to measure what the history really holds.
namespace {
std::atomic<long long> live_bytes{0};
}

void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    live_bytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
// GCC pairs the replaced operators' malloc and free with the new and delete expressions that inline
// them, and warns of a mismatch that is none: both sides are these two functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (!p) return;
    live_bytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace orvel;

// The setup text of a fully populated configuration.
const std::string& full_text() {
    static const std::string text = [] {
        bench::null_platform plat;
        main_window m(plat);
        bench::populate(m);
        return files::setup_text(m.cfg());
    }();
    return text;
}

// A populated configuration with its history, the fill itself not recorded.
struct recorded {
    configuration c;
    edit_history h{c};
    recorded() {
        files::read_setup_text(c, full_text());
        h.clear();
    }
};

void assign(configuration& c, edit_history& h, int row, int channel) {
    edit_history::transaction step(h);
    auto& g = c.zorlb(pg_main_out);
    g.set_cell(row, col_location, "AES");
    // Channels past the port's count still make a new text each time, so every step changes something.
    g.set_cell(row, col_chan, std::to_string(channel));
    g.set_cell(row, col_ref, std::to_string(512 + channel));
}

void undo_redo(benchmark::State& state, edit_history& h) {
    for (auto _ : state) {
        h.undo();
        h.redo();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// The history alone: one undo and one redo per iteration.
void BM_UndoRedoAssignment(benchmark::State& state) {
    recorded r;
    assign(r.c, r.h, 5, 3);
    undo_redo(state, r.h);
}
BENCHMARK(BM_UndoRedoAssignment);

void BM_UndoRedoClearAll(benchmark::State& state) {
    recorded r;
    {
        edit_history::transaction step(r.h, "Clear All");
        for (int i = 0; i < page_count; ++i)
            r.c.zorlb(i).Init();
        r.c.set_bassm(false);
    }
    undo_redo(state, r.h);
}
BENCHMARK(BM_UndoRedoClearAll);

void BM_UndoRedoLoad(benchmark::State& state) {
    recorded r;
    // Loading what is there already is no step: load onto cleared pages.
    for (int i = 0; i < page_count; ++i)
        r.c.zorlb(i).Init();
    r.h.clear();
    {
        edit_history::transaction step(r.h, "Load");
        files::read_setup_text(r.c, full_text());
    }
    if (r.h.undo_count() != 1) state.SkipWithError("the load changed nothing");
    undo_redo(state, r.h);
}
BENCHMARK(BM_UndoRedoLoad);

// Through the main window: the undo and what the window shows after it (lamps, pop-ups, error check).
void BM_WindowUndoRedoAssignment(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    bench::populate(m);
    m.history().clear();
    auto& g = m.zorlb(pg_main_out);
    g.set_cell(5, col_ref, "");
    m.history().clear();
    m.out_dest.set_list_index(8);
    g.Event_CellClick(5, col_location);
    m.history().commit();
    for (auto _ : state) {
        m.undo();
        m.redo();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_WindowUndoRedoAssignment);

void BM_WindowUndoRedoLoad(benchmark::State& state) {
    bench::null_platform plat;
    main_window m(plat);
    const auto file = std::filesystem::temp_directory_path() / "orvel_bench_history.qzt";
    std::ofstream(file, std::ios::binary) << full_text();
    m.Fileload(file.string());
    m.kclearall_Action();
    m.Fileload(file.string());
    std::filesystem::remove(file);
    for (auto _ : state) {
        m.undo();
        m.redo();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_WindowUndoRedoLoad);

// A thousand assignments, each its own step: the history's own estimate and the heap it really holds
// (heap growth minus what the configuration itself grew by, measured by undoing everything and
// forgetting the history).
void BM_ThousandSteps(benchmark::State& state) {
    for (auto _ : state) {
        recorded r;
        const long long before = live_bytes.load();
        for (int i = 0; i < 1000; ++i)
            assign(r.c, r.h, i % r.c.zorlb(pg_main_out).row_count(), i + 1);
        const long long with_steps = live_bytes.load();
        state.counters["steps"] = static_cast<double>(r.h.undo_count());
        state.counters["estimate_bytes"] = static_cast<double>(r.h.bytes_held());
        r.h.clear();
        state.counters["heap_bytes"] = static_cast<double>(with_steps - live_bytes.load());
        state.counters["config_growth_bytes"] = static_cast<double>(live_bytes.load() - before);
    }
}
BENCHMARK(BM_ThousandSteps)->Iterations(3);

} // namespace
