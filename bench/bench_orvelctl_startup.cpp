// What a script pays per file: whole orvelctl processes against the plainest tools doing the same
// kind of job, run in pairs so both meet the same machine. Each iteration runs one of each; the CPU
// time (user and system) of each child is summed. Counters: the CPU per run of each, and their ratio,
// which should stay within 3:
// - `orvelctl check` of the example setup file against `cat` of it;
// - `orvelctl --help` against /bin/true.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

const std::string example = ORVEL_EXAMPLES "/studio-a.qzt";

/// Runs a program to its end with its output streams on /dev/null; its CPU seconds, or -1.
double child_cpu(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void pair(benchmark::State& state, const std::vector<std::string>& ours,
          const std::vector<std::string>& plain) {
    double a = 0, b = 0;
    for (auto _ : state) {
        const double x = child_cpu(ours), y = child_cpu(plain);
        if (x < 0 || y < 0) return state.SkipWithError("a program did not run to its end");
        a += x;
        b += y;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["orvelctl_ms"] = a * 1e3 / n;
    state.counters["plain_ms"] = b * 1e3 / n;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

void BM_CheckVsCat(benchmark::State& state) {
    pair(state, {ORVELCTL_PATH, "check", example}, {"/bin/cat", example});
}
BENCHMARK(BM_CheckVsCat)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_HelpVsTrue(benchmark::State& state) {
    pair(state, {ORVELCTL_PATH, "--help"}, {"/bin/true"});
}
BENCHMARK(BM_HelpVsTrue)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
