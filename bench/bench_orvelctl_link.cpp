// orvelctl's network commands against orvel-sim on 127.0.0.1 (ports chosen by the simulator):
// - discovery of 500 simulated units in one process by the real `orvelctl discover --wait 1000`: wall
//   time (manual time), units listed, units listed once, and the wall time over the wait, which should
//   stay within 1.2;
// - sending the four blocks of a setup file to one unit and receiving its acknowledgements, the command
//   run in-process (loading the file included);
// - a facility of 200 simulated units, each with a setup file of its own, deployed by the real
//   `orvelctl deploy --wait 1000`: wall time, its ratio to the wait of one discovery and to one
//   discovery plus one send (measured beside it; the aim is at most 2), and the units that received
//   exactly their own file's blocks (checked after each run from the simulator's dump).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "base/text.h"

#include "commands.h"
#include "options.h"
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

/// Room i's serial as 20 hex digits. Its last bytes stay above ASCII, so no two differ only in the letter
/// case that the editor ignores.
std::string room_serial(int i) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0A0B0C0D0E0F1011%02X%02X", 0x80 + i / 100, 0x80 + i % 100);
    return hex;
}

/// A setup file per room, each with names of its own, and a manifest naming the rooms by serial.
fs::path write_facility(const fs::path& dir, int rooms) {
    const std::string base = read_all(ORVEL_EXAMPLES "/facility/rooms/room1.qzt");
    std::string manifest;
    for (int i = 0; i < rooms; ++i) {
        const std::string n = std::to_string(i + 1);
        std::string text = base;
        for (const std::string name : {"\tCentre\t", "\tLs\t"})
            text.replace(text.find(name), name.size(), name.substr(0, name.size() - 1) + " " + n + "\t");
        std::ofstream(dir / ("room" + n + ".qzt"), std::ios::binary) << text;
        manifest += "[[room]]\nname = \"Room " + n + "\"\nunit = \"" + room_serial(i) + "\"\nfile = \"room" +
                    n + ".qzt\"\n";
    }
    std::ofstream(dir / "facility.toml") << manifest;
    return dir / "facility.toml";
}

/// Runs the real orvelctl to its end; its wall time in seconds.
double timed_run(const std::vector<std::string>& args, const fs::path& dir, int& status) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> all{ORVELCTL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = spawn(all, dir / "out", dir / "err");
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A command's arguments with the link options of these benchmarks: the simulator on 127.0.0.1:port.
std::vector<std::string> link_args(std::vector<std::string> args, int port, int wait_ms) {
    for (std::string a : {"--target", "127.0.0.1", "--local-port", "0", "--wait"})
        args.push_back(a);
    args.push_back(std::to_string(wait_ms));
    args.push_back("--port");
    args.push_back(std::to_string(port));
    return args;
}

void BM_Deploy200Rooms(benchmark::State& state) {
    constexpr int rooms = 200;
    constexpr int wait_ms = 1000;
    const auto dir = work_dir();
    const auto manifest = write_facility(dir, rooms);
    // The blocks each unit must hear, from the command the tests trust for them.
    std::set<std::string> expected;
    for (int i = 0; i < rooms; ++i) {
        const std::string serial = *orvel::text::parse_serial(room_serial(i));
        const auto file = (dir / ("room" + std::to_string(i + 1) + ".qzt")).string();
        for (const auto& [token, block] :
             {std::pair{"@QZzorio", "iomap"}, {"@QZzorname", "names"}, {"@QZpallet", "pallet"}}) {
            std::ostringstream out, err;
            orvel::cli::run({"blocks", file, "--only", block, "--raw"}, out, err);
            expected.insert(token + serial + out.str());
        }
    }
    auto with_link = [&](std::vector<std::string> args, int port) { return link_args(args, port, wait_ms); };
    double deploy_s = 0, discover_s = 0, send_s = 0, worst_over_wait = 0, worst_over_goal = 0, exact = 0;
    for (auto _ : state) {
        fs::remove_all(dir / "sim");
        fs::create_directories(dir / "sim");
        sim_process sim(dir / "sim", {"--manifest", manifest.string()});
        if (sim.port() == 0) return state.SkipWithError("orvel-sim did not start");
        int status = 0;
        deploy_s = timed_run(with_link({"deploy", manifest.string()}, sim.port()), dir, status);
        state.SetIterationTime(deploy_s);
        if (status != 0) return state.SkipWithError("not every room was done");
        const auto heard = sim.commands();
        exact = static_cast<double>(heard.size() == expected.size() &&
                                            std::set<std::string>(heard.begin(), heard.end()) == expected
                                        ? rooms
                                        : 0);
        if (exact != rooms)
            return state.SkipWithError("a unit did not receive exactly its own file's blocks");
        // What the deploy is measured against: one discovery, and one send of one room's file.
        discover_s = timed_run(with_link({"discover"}, sim.port()), dir, status);
        send_s = timed_run(
            with_link({"send", (dir / "room1.qzt").string(), "--unit", room_serial(0), "--data-format", "6"},
                      sim.port()),
            dir, status);
        worst_over_wait = std::max(worst_over_wait, deploy_s * 1000.0 / wait_ms);
        worst_over_goal = std::max(worst_over_goal, deploy_s / (discover_s + send_s));
    }
    state.counters["rooms_exact"] = exact;
    state.counters["deploy_ms"] = deploy_s * 1000;
    state.counters["discover_ms"] = discover_s * 1000;
    state.counters["send_ms"] = send_s * 1000;
    state.counters["deploy_over_wait_max"] = worst_over_wait;
    state.counters["deploy_over_discover_plus_send_max"] = worst_over_goal;
    fs::remove_all(dir);
}
BENCHMARK(BM_Deploy200Rooms)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A backup of 200 simulated rooms by the real `orvelctl backup --wait 1000`: wall time against one
// discovery plus one get-cal measured beside it (the aim is at most 2), and the files kept.
void BM_Backup200Rooms(benchmark::State& state) {
    constexpr int rooms = 200;
    constexpr int wait_ms = 1000;
    const auto dir = work_dir();
    const auto manifest = write_facility(dir, rooms);
    auto with_link = [&](std::vector<std::string> args, int port) { return link_args(args, port, wait_ms); };
    double backup_s = 0, discover_s = 0, get_s = 0, worst_over_goal = 0, kept = 0;
    for (auto _ : state) {
        fs::remove_all(dir / "sim");
        fs::remove_all(dir / "backup");
        fs::create_directories(dir / "sim");
        sim_process sim(dir / "sim", {"--manifest", manifest.string()});
        if (sim.port() == 0) return state.SkipWithError("orvel-sim did not start");
        int status = 0;
        backup_s = timed_run(with_link({"backup", manifest.string(), (dir / "backup").string()}, sim.port()),
                             dir, status);
        state.SetIterationTime(backup_s);
        if (status != 0) return state.SkipWithError("not every room's file was kept");
        kept = 0;
        for (const auto& e : fs::directory_iterator(dir / "backup"))
            kept += e.path().extension() == ".qzc";
        discover_s = timed_run(with_link({"discover"}, sim.port()), dir, status);
        get_s = timed_run(with_link({"get-cal", "--unit", room_serial(0), "--data-format", "6", "-o",
                                     (dir / "one.qzc").string()},
                                    sim.port()),
                          dir, status);
        worst_over_goal = std::max(worst_over_goal, backup_s / (discover_s + get_s));
    }
    state.counters["files_kept"] = kept;
    state.counters["backup_ms"] = backup_s * 1000;
    state.counters["discover_ms"] = discover_s * 1000;
    state.counters["get_cal_ms"] = get_s * 1000;
    state.counters["backup_over_discover_plus_get_max"] = worst_over_goal;
    fs::remove_all(dir);
}
BENCHMARK(BM_Backup200Rooms)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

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
