// The editor's start-up against an empty window with the same fifteen tabs, in one process and in
// pairs: each iteration builds, shows and paints one of each and then destroys it, and the CPU time of
// each is summed. The editor starts as its main() does (preferences, key tables, the network on
// 127.0.0.1 with a free local port, the main window model and its view, the open handler), with an
// empty preferences folder, so no file is loaded. The application object and the platform plugin,
// which both pay alike, are made once. Counters: editor_ms, empty_ms (CPU per start) and their ratio,
// which should stay within 1.1.
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "files/config.h"
#include "main_window_view.h"
#include "qt_link_services.h"
#include "qt_platform.h"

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

void editor_window() {
    orvel::qt_platform plat;
    orvel::config::initconfig(plat, "tavixconfig");
    orvel::key_tables keys;
    keys.fill();
    orvel::link::qt_link_services network;
    orvel::main_window model(plat);
    model.set_link({network.socket, network.timer, network.interfaces}, {"127.0.0.1", 10004, 0, "5273"},
                   std::move(keys));
    orvel::main_window_view view(model, plat);
    plat.set_parent(&view);
    model.open();
    if (!QTest::qWaitForWindowExposed(&view)) std::abort();
    QCoreApplication::processEvents();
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
}
BENCHMARK(BM_EditorStartVsEmptyTabs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // No display needed, and preferences of their own: the user's are neither read nor written.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path config =
        fs::temp_directory_path() / ("bench-editor-startup-" + std::to_string(::getpid()));
    fs::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(config);
    return 0;
}
