#pragma once
// What the command-line tests and benchmarks share: reading a file whole, running a program with its
// output streams in files, and one orvel-sim process on a free loopback port. Programs are started
// without a shell, so any argument goes as is.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvel::testing {

namespace fs = std::filesystem;

inline std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The lines of a text, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

struct result {
    int status;
    std::string out;
    std::string err;
};

/// Starts a program (args[0] is its path) with its output streams in files; returns its process id.
inline pid_t spawn(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

/// Runs a program to its end; its output streams go through files in `dir`.
inline result run_program(const std::string& path, const std::vector<std::string>& args,
                          const fs::path& dir) {
    const auto out = dir / "run.out", err = dir / "run.err";
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    int raw = 0;
    ::waitpid(spawn(all, out, err), &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(out), read_all(err)};
}

/// One orvel-sim process on a free port of 127.0.0.1, writing every datagram it hears to `dir`/dump;
/// its stderr goes to a file (read for the port), so it never blocks on a full pipe. Killed on
/// destruction.
class sim_process {
public:
    /// Bounded wait for the simulator to report its port, so a broken build fails instead of hanging.
    static constexpr int startup_ms = 10000;

    sim_process(const fs::path& dir, const std::vector<std::string>& extra) : dump_(dir / "dump") {
        const auto err = dir / "sim.err";
        std::vector<std::string> args{ORVEL_SIM_PATH, "--bind",      "127.0.0.1", "--port", "0",
                                      "--dump",       dump_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = spawn(args, "/dev/null", err);
        for (int waited = 0; waited < startup_ms && port_ == 0; waited += 10) {
            auto text = read_all(err);
            if (auto at = text.find("listening on 127.0.0.1:");
                at != std::string::npos && text.find('\n', at) != std::string::npos)
                port_ = std::stoi(text.substr(at + 23));
            else
                ::usleep(10000);
        }
    }
    ~sim_process() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    sim_process(const sim_process&) = delete;
    sim_process& operator=(const sim_process&) = delete;

    int port() const { return port_; }

    /// The datagrams heard, in arrival order, discoveries left out. A command that expects no answer
    /// ends when it has sent: with `at_least`, the unit is given up to five seconds to take that many.
    std::vector<std::string> commands(std::size_t at_least = 0) const {
        std::vector<fs::path> files;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            files.clear();
            for (const auto& e : fs::directory_iterator(dump_)) {
                const std::string name = e.path().filename().string();
                if (name[0] != '.' && name.find("-QZdev") == std::string::npos) files.push_back(e.path());
            }
            if (files.size() >= at_least || std::chrono::steady_clock::now() > give_up) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::sort(files.begin(), files.end());
        std::vector<std::string> data;
        for (const auto& f : files)
            data.push_back(read_all(f));
        return data;
    }
    /// Every datagram heard, discoveries included.
    std::size_t heard() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dump_), fs::directory_iterator()));
    }

private:
    fs::path dump_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace orvel::testing
