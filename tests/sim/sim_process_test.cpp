// The real orvel-sim on loopback: it reports the free port it took, answers a discovery twice, and
// stops with status 0 on SIGTERM.
#include <csignal>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Bounded waits so a broken build fails the test instead of hanging it; nothing here measures speed.
constexpr int wait_ms = 10000;

/// Reads from `fd` until a line end; empty text on timeout or end of file.
std::string read_line(int fd) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, wait_ms) == 1 && ::read(fd, &c, 1) == 1) {
        if (c == '\n') return line;
        line += c;
    }
    return "";
}

/// The simulator process; killed on the way out should a failed assertion end the test early.
struct child_process {
    pid_t pid = -1;
    ~child_process() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

int wait_for_exit(pid_t pid) {
    int status = 0;
    for (int waited = 0; waited < wait_ms; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

} // namespace

TEST(SimProcess, AnswersDiscoveryTwiceOnLoopbackAndStopsCleanlyOnSigterm) {
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    child_process sim_process;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY); // the summaries are not looked at here
        ::dup2(null, STDOUT_FILENO);
        ::close(err[0]);
        ::execl(ORVEL_SIM_PATH, ORVEL_SIM_PATH, "--bind", "127.0.0.1", "--port", "0", "--serial",
                "00 2C 3A 0D 0A FF 53 00 00 07", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    sim_process.pid = pid;
    ::close(err[1]);
    std::string listening = read_line(err[0]);
    auto colon = listening.rfind(':');
    ASSERT_TRUE(listening.starts_with("listening on 127.0.0.1:") && colon != std::string::npos) << listening;
    int port = std::stoi(listening.substr(colon + 1));

    int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in sim = local;
    sim.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(::sendto(sock, "@QZdev", 6, 0, reinterpret_cast<sockaddr*>(&sim), sizeof sim), 6);

    const std::string serial("\x00\x2C\x3A\x0D\x0A\xFF\x53\x00\x00\x07", 10);
    for (int copy = 0; copy < 2; ++copy) {
        pollfd p{sock, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, wait_ms), 1) << "reply " << copy + 1 << " missing";
        char buf[2048];
        auto n = ::recv(sock, buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        std::string reply(buf, static_cast<std::size_t>(n));
        EXPECT_TRUE(reply.starts_with("*QZdev,orvel-sim,")) << reply;
        EXPECT_TRUE(reply.ends_with(",6,127.0.0.1:" + serial)) << reply;
    }
    ::close(sock);

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(wait_for_exit(pid), 0);
    sim_process.pid = -1;
    ::close(err[0]);
}
