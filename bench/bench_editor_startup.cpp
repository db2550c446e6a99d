// The editor's start-up against an empty window with the same fifteen tabs, offscreen, in two ways.
// - In one process, in pairs: each iteration builds, shows and paints one of each and then destroys it,
//   and the CPU time of each is summed. The editor starts as its main() does (preferences, key tables,
//   the network on 127.0.0.1 with a free local port, the main window model and its view, the open
//   handler), with an empty preferences folder, so no file is loaded. The application object and the
//   platform plugin, which both pay alike, are made once. Counters: editor_ms, empty_ms (CPU per start)
//   and their ratio, and the editor's CPU per start by phase (prefs, net, model, link, view, open, paint)
//   to show where it goes.
// - As whole processes, in pairs: orvel-editor against a program that shows only the empty window
//   (empty_tabs_window), each left a second to start and then stopped; the CPU time of each child is
//   summed. This is what a user waits for: loading the libraries and starting the toolkit included.
// Both ratios should stay within 1.1.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include "files/config.h"
#include "app/main_window.h"

#include "common/qt_platform.h"
#include "main_window/main_window_view.h"

#include "child_process.h"
#include "qt_link_services.h"

namespace fs = std::filesystem;

namespace {

double cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Shows a window and runs the event loop until it is on screen and painted.
void show_and_paint(QWidget& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) std::abort();
    QCoreApplication::processEvents();
}

void empty_window() {
    QMainWindow window;
    auto* tabs = new QTabWidget(&window);
    for (int t = 0; t < orvel::tab_count; ++t)
        tabs->addTab(new QWidget(tabs), QString::fromUtf8(orvel::tab_captions[static_cast<std::size_t>(t)]));
    window.setCentralWidget(tabs);
    window.resize(1337, 618);
    show_and_paint(window);
}

// The editor's CPU seconds per phase of its start, summed over the iterations.
constexpr int phase_count = 7;
constexpr const char* phase_names[phase_count] = {"prefs", "net", "model", "link", "view", "open", "paint"};
double phase[phase_count];

void mark(int i, double& t) {
    const double now = cpu_seconds();
    phase[i] += now - t;
    t = now;
}

void editor_window() {
    double t = cpu_seconds();
    orvel::qt_platform plat;
    orvel::config::initconfig(plat, "tavixconfig");
    orvel::key_tables keys;
    keys.fill();
    mark(0, t);
    orvel::link::qt_link_services network;
    mark(1, t);
    orvel::main_window model(plat);
    mark(2, t);
    model.set_link({network.socket, network.timer, network.interfaces}, {"127.0.0.1", 10004, 0, "5273"},
                   std::move(keys));
    mark(3, t);
    orvel::main_window_view view(model, plat);
    plat.set_parent(&view);
    mark(4, t);
    model.open();
    mark(5, t);
    if (!QTest::qWaitForWindowExposed(&view)) std::abort();
    QCoreApplication::processEvents();
    mark(6, t);
}

void BM_EditorStartVsEmptyTabs(benchmark::State& state) {
    double editor = 0, empty = 0;
    for (auto _ : state) {
        double start = cpu_seconds();
        empty_window();
        empty += cpu_seconds() - start;
        start = cpu_seconds();
        editor_window();
        editor += cpu_seconds() - start;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["editor_ms"] = editor * 1e3 / n;
    state.counters["empty_ms"] = empty * 1e3 / n;
    state.counters["ratio"] = editor / empty;
    for (int i = 0; i < phase_count; ++i) {
        state.counters[phase_names[i]] = phase[i] * 1e3 / n;
        phase[i] = 0;
    }
}
BENCHMARK(BM_EditorStartVsEmptyTabs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each program is started with the environment of this one (offscreen, preferences of its own), given
// a second, which is ample for a start, and stopped.
void BM_EditorProcessVsEmptyTabs(benchmark::State& state) {
    orvel::bench::cpu_pairs(state, {"editor", {EDITOR_PATH}}, {"empty", {EMPTY_WINDOW_PATH}},
                            std::chrono::seconds(1));
}
BENCHMARK(BM_EditorProcessVsEmptyTabs)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // No display needed, and preferences and recovery copies of their own: the user's are neither read
    // nor written, and a copy left by the user's editor never asks to be recovered here.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path config =
        fs::temp_directory_path() / ("bench-editor-startup-" + std::to_string(::getpid()));
    fs::create_directories(config / "state");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_STATE_HOME", (config / "state").c_str(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(config);
    return 0;
}
