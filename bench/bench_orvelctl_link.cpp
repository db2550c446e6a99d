// orvelctl's network commands against orvel-sim on 127.0.0.1 (ports chosen by the simulator):
// - discovery of 500 simulated units in one process by the real `orvelctl discover --wait 1000`: wall
//   time (manual time), units listed, units listed once, and the wall time over the wait, which should
//   stay within 1.2;
// - sending the four blocks of a setup file to one unit and receiving its acknowledgements, the command
//   run in-process (loading the file included).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "commands.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using namespace orvel::testing;

const std::string fixture = ORVEL_TEST_DATA "/orvelctl_small.qzt";

fs::path work_dir() {
    auto dir = fs::temp_directory_path() / ("bench-orvelctl-link-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void BM_Discover500Units(benchmark::State& state) {
    constexpr int units = 500;
    constexpr int wait_ms = 1000;
    const auto dir = work_dir();
    sim_process sim(dir, {"--units", std::to_string(units)});
    if (sim.port() == 0) return state.SkipWithError("orvel-sim did not start");
    double listed = 0, distinct = 0, worst_ratio = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = spawn({ORVELCTL_PATH, "discover", "--wait", std::to_string(wait_ms), "--target",
                           "127.0.0.1", "--port", std::to_string(sim.port()), "--local-port", "0"},
                          dir / "out", dir / "err");
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(wall.count());
        std::istringstream out(read_all(dir / "out"));
        std::set<std::string> serials;
        int lines = 0;
        for (std::string line; std::getline(out, line); ++lines)
            serials.insert(line.substr(0, line.find('\t')));
        listed = lines;
        distinct = static_cast<double>(serials.size());
        worst_ratio = std::max(worst_ratio, wall.count() * 1000.0 / wait_ms);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || lines != units || serials.size() != units)
            state.SkipWithError("not every unit listed exactly once");
    }
    state.counters["units_listed"] = listed;
    state.counters["units_distinct"] = distinct;
    state.counters["wall_over_wait_max"] = worst_ratio;
    fs::remove_all(dir);
}
BENCHMARK(BM_Discover500Units)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SendFourBlocksAcknowledged(benchmark::State& state) {
    const auto dir = work_dir();
    sim_process sim(dir, {});
    if (sim.port() == 0) return state.SkipWithError("orvel-sim did not start");
    const std::vector<std::string> args{"send",          fixture,
                                        "--unit",        "002C3A0D0AFF53000000",
                                        "--what",        "iomap,names,pallet,trims",
                                        "--data-format", "6",
                                        "--target",      "127.0.0.1",
                                        "--port",        std::to_string(sim.port()),
                                        "--local-port",  "0",
                                        "--wait",        "1000"};
    for (auto _ : state) {
        std::ostringstream out, err;
        if (orvel::cli::run(args, out, err) != 0) state.SkipWithError("a block was not acknowledged");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SendFourBlocksAcknowledged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // One application object for the in-process commands, as the editor would have.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
