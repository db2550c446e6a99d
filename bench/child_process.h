#pragma once
// Whole processes for the start-up benchmarks: a program run as a child, and the CPU time it took.
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace orvel::bench {

/// Runs a program with this one's environment and its output streams on /dev/null; its CPU seconds
/// (user and system), or -1 when it did not run as asked. Without `stop_after` it must run to its end;
/// with it, it must still be running that long after it started, and is stopped then.
inline double child_cpu(std::vector<std::string> args,
                        std::optional<std::chrono::milliseconds> stop_after = std::nullopt) {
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
    if (stop_after) {
        std::this_thread::sleep_for(*stop_after);
        ::kill(pid, SIGTERM);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return -1;
    if (stop_after ? !WIFSIGNALED(status) : !WIFEXITED(status)) return -1;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// A program to run, and the name its counter goes by.
struct named_program {
    std::string name;
    std::vector<std::string> args;
};

/// Runs `ours` and then `plain` once per iteration, so both meet the same machine, and sets the
/// counters NAME_ms (CPU per run of each) and ratio (ours against plain).
inline void cpu_pairs(benchmark::State& state, const named_program& ours, const named_program& plain,
                      std::optional<std::chrono::milliseconds> stop_after = std::nullopt) {
    double a = 0, b = 0;
    for (auto _ : state) {
        const double x = child_cpu(ours.args, stop_after), y = child_cpu(plain.args, stop_after);
        if (x < 0 || y < 0) return state.SkipWithError("a program did not run as asked");
        a += x;
        b += y;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters[ours.name + "_ms"] = a * 1e3 / n;
    state.counters[plain.name + "_ms"] = b * 1e3 / n;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

} // namespace orvel::bench
