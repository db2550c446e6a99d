// orvelctl deploy end to end: the real orvelctl against the real orvel-sim playing a facility on
// 127.0.0.1 (a port the simulator picks). What the simulator heard is compared byte for byte with
// `orvelctl blocks --raw` of each room's file.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process_support.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using namespace orvel::testing;

const fs::path examples = fs::path(ORVEL_TEST_DATA).parent_path().parent_path() / "examples" / "facility";
const std::string room1 = (examples / "rooms" / "room1.qzt").string();
// Two rows on one router output: a file with findings.
const std::string clashing = ORVEL_TEST_DATA "/orvelctl_small.qzt";

// The serials of examples/facility/facility.toml, and the simulator's first counted one (Room 3 names
// its unit, so the simulator gives that unit a serial of its own).
const std::string serial1 = "\x00\x2C\x3A\x41\xFF\x0A\x0D\x20\x09\x10"s;
const std::string serial2 = "\x00\x2C\x3A\x41\xFF\x0A\x0D\x20\x09\x11"s;
const std::string counted = "\x00\x2C\x3A\x0D\x0A\xFF\x53\x00\x00\x00"s;

class Deploy : public scratch_folder_test {
protected:
    result deploy(std::vector<std::string> args, int port) {
        args.insert(args.begin(), "deploy");
        // Long enough for an acknowledgement on a busy machine; discovery of units named by serial ends
        // sooner.
        for (std::string a : {"--target", "127.0.0.1", "--local-port", "0", "--wait", "1000", "--port"})
            args.push_back(a);
        args.push_back(std::to_string(port));
        return run_program(ORVELCTL_PATH, args, dir);
    }

    std::string block(const std::string& file, const std::string& name) {
        auto r = run_program(ORVELCTL_PATH, {"blocks", file, "--only", name, "--raw"}, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    /// The three commands of the default send list for one unit.
    std::vector<std::string> default_blocks(const std::string& file, const std::string& serial) {
        return {"@QZzorio" + serial + block(file, "iomap"), "@QZzorname" + serial + block(file, "names"),
                "@QZpallet" + serial + block(file, "pallet")};
    }
};

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

/// A room line of the table: its cells, split at runs of two or more spaces.
std::vector<std::string> room_line(const std::string& table, const std::string& room) {
    for (const auto& line : lines(table)) {
        if (!line.starts_with(room + "  ")) continue;
        std::vector<std::string> cells;
        for (std::size_t at = 0; at < line.size();) {
            auto gap = line.find("  ", at);
            cells.push_back(line.substr(at, gap - at));
            if (gap == std::string::npos) break;
            at = line.find_first_not_of(' ', gap);
        }
        return cells;
    }
    return {};
}

} // namespace

TEST_F(Deploy, ThreeRoomsEachGetExactlyTheirOwnFilesBlocks) {
    const auto manifest = (examples / "facility.toml").string();
    sim_process sim(dir, {"--manifest", manifest});
    ASSERT_NE(sim.port(), 0);
    auto r = deploy({manifest}, sim.port());
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    // ROOM, UNIT, STATUS, IOMAP, NAMES, PALLET, TRIMS, SET IP, TIME
    using row = std::vector<std::string>;
    const std::string ack = "acknowledged";
    auto room1_line = room_line(r.out, "Room 1");
    room1_line.pop_back();
    EXPECT_EQ(room1_line, (row{"Room 1", "002C3A41FF0A0D200910", "done", ack, ack, ack, "-", "-"}));
    EXPECT_EQ(room_line(r.out, "Room 2").size(), 9u);
    EXPECT_EQ(room_line(r.out, "Room 2")[6], "sent");
    auto room3 = room_line(r.out, "Room 3");
    room3.pop_back();
    EXPECT_EQ(room3, (row{"Room 3", "002C3A0D0AFF53000000", "done", "-", ack, "-", "-", "sent"}));

    const auto file = [](int n) {
        return (examples / "rooms" / ("room" + std::to_string(n) + ".qzt")).string();
    };
    std::vector<std::string> expected = default_blocks(file(1), serial1);
    for (auto& d : default_blocks(file(2), serial2))
        expected.push_back(d);
    expected.push_back("@QZSettrims" + serial2 + block(file(2), "trims"));
    expected.push_back("@QZzorname" + counted + block(file(3), "names"));
    // SetIP+Name: the address bytes, then the name padded to 10.
    expected.push_back("@QZsetip" + counted + "\x7F\x00\x00\x01"s + "MIX 3     ");
    EXPECT_EQ(sorted(sim.commands()), sorted(expected));
    // One discovery for the whole run.
    EXPECT_EQ(sim.heard(), expected.size() + 1);
}

TEST_F(Deploy, UnitsMissingOrSharingANameFailTheOtherRoomsAreDone) {
    // The simulator: two units that answer to "MIX B" (one named after its room) and one more.
    auto units =
        write("units.toml", "[[room]]\nname = \"MIX B\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"x\"\n"
                            "[[room]]\nname = \"x\"\nunit = \"MIX B\"\nfile = \"x\"\n"
                            "[[room]]\nname = \"y\"\nunit = \"002C3A41FF0A0D200911\"\nfile = \"x\"\n");
    sim_process sim(dir, {"--manifest", units.string()});
    ASSERT_NE(sim.port(), 0);
    auto manifest =
        write("facility.toml",
              "[[room]]\nname = \"Good\"\nunit = \"002C3A41FF0A0D200911\"\nfile = \"" + room1 +
                  "\"\n[[room]]\nname = \"Gone\"\nunit = "
                  "\"002C3A41FF0A0D2009FF\"\nfile = \"" +
                  room1 + "\"\n[[room]]\nname = \"Shared\"\nunit = \"mix b\"\nfile = \"" + room1 + "\"\n");
    auto r = deploy({manifest.string()}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(room_line(r.out, "Good")[2], "done") << r.out;
    EXPECT_EQ(room_line(r.out, "Gone"),
              (std::vector<std::string>{"Gone", "002C3A41FF0A0D2009FF", "failed", "skipped", "skipped",
                                        "skipped", "-", "-", "-", "no unit 002C3A41FF0A0D2009FF answered"}));
    EXPECT_NE(r.out.find("2 units are named \"mix b\"; give its serial instead"), std::string::npos) << r.out;
    EXPECT_EQ(sim.commands(), default_blocks(room1, serial2));
}

TEST_F(Deploy, RoomWithFindingsIsSkippedUnlessForced) {
    const std::string rooms =
        "[[room]]\nname = \"Clean\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"" + room1 +
        "\"\n[[room]]\nname = \"Clash\"\nunit = \"002C3A41FF0A0D200911\"\nfile = \"" + clashing + "\"\n";
    auto manifest = write("facility.toml", rooms);
    sim_process sim(dir, {"--manifest", manifest.string()});
    ASSERT_NE(sim.port(), 0);
    const auto findings = lines(run_program(ORVELCTL_PATH, {"check", clashing}, dir).out).size();
    ASSERT_GT(findings, 0u);

    auto r = deploy({manifest.string()}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    auto clash = room_line(r.out, "Clash");
    ASSERT_EQ(clash.size(), 10u) << r.out;
    EXPECT_EQ(clash[2], "skipped");
    EXPECT_EQ(clash[3], "skipped");
    // The clashes, the Insert cell and the Ref hold back the I/O map; the trim of 300 goes in the
    // trims block, which this room does not send.
    EXPECT_EQ(clash[9], std::to_string(findings - 1) + " findings in the blocks sent (orvelctl check " +
                            clashing + ")");
    EXPECT_EQ(sim.commands(), default_blocks(room1, serial1));

    r = deploy({manifest.string(), "--force", "--what", "names"}, sim.port());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(room_line(r.out, "Clash")[4], "acknowledged") << r.out;
    const auto heard = sim.commands();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "@QZzorname" + serial2 + block(clashing, "names")), 1);
}

// A room is held back only for findings about the blocks it sends.
TEST_F(Deploy, FindingsInABlockNotSentHoldNothingBack) {
    // Room 1's file with one trim the trims block cannot carry, and nothing else to find.
    const auto trimmed = write("trimmed.qzt", orvel::testing::read_all(room1) + "[Trims]\nSLS\t300\n");
    ASSERT_EQ(lines(run_program(ORVELCTL_PATH, {"check", trimmed.string()}, dir).out),
              std::vector<std::string>{"Trims row 1 SLS: Trim Val 300 is sent as 44"});
    auto manifest =
        write("facility.toml", "[[room]]\nname = \"Map only\"\nunit = \"002C3A41FF0A0D200910\"\n"
                               "file = \"trimmed.qzt\"\nsend = [\"iomap\"]\n"
                               "[[room]]\nname = \"With trims\"\nunit = \"002C3A41FF0A0D200911\"\n"
                               "file = \"trimmed.qzt\"\nsend = [\"iomap\", \"trims\"]\n");
    sim_process sim(dir, {"--manifest", manifest.string()});
    ASSERT_NE(sim.port(), 0);
    auto r = deploy({manifest.string()}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(room_line(r.out, "Map only")[2], "done") << r.out;
    EXPECT_EQ(room_line(r.out, "Map only")[3], "acknowledged") << r.out;
    EXPECT_EQ(room_line(r.out, "With trims"),
              (std::vector<std::string>{"With trims", "002C3A41FF0A0D200911", "skipped", "skipped", "-", "-",
                                        "skipped", "-", "-",
                                        "1 finding in the blocks sent (orvelctl check trimmed.qzt)"}))
        << r.out;
    EXPECT_EQ(sim.commands(),
              std::vector<std::string>{"@QZzorio" + serial1 + block(trimmed.string(), "iomap")});
}

TEST_F(Deploy, BadManifestExitsTwoWithItsLineAndSendsNothing) {
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    const std::string room = "[[room]]\nname = \"A\"\nunit = \"MIX A\"\n";
    // clang-format off
    const struct { std::string text; std::string err; } cases[] = {
        {room + "file = \"" + room1 + "\"\nsend = [\"iomap\", \"map\"]\n",
         "facility.toml:5: room 1, key \"send\": lists iomap, names, pallet and trims only"},
        {room + "\nfile = \"rooms/none.qzt\"\n",
         "facility.toml:5: room 1, key \"file\": no setup file '" + (dir / "rooms/none.qzt").string() + "'"},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto manifest = write("facility.toml", c.text);
        auto r = deploy({manifest.string()}, sim.port());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "orvelctl deploy: " + (dir / c.err).string() + "\n");
    }
    EXPECT_EQ(sim.heard(), 0u);
}

TEST_F(Deploy, DryRunDiscoversAndChecksButSendsNothing) {
    const auto manifest = (examples / "facility.toml").string();
    sim_process sim(dir, {"--manifest", manifest});
    ASSERT_NE(sim.port(), 0);
    auto r = deploy({manifest, "--dry-run", "--json"}, sim.port());
    EXPECT_EQ(r.status, 0) << r.err;
    // Not a terminal: no progress line before the JSON.
    EXPECT_TRUE(r.out.starts_with(
        "{\"rooms\": [\n  {\"room\": \"Room 1\", \"unit\": \"002C3A41FF0A0D200910\", "
        "\"found\": true, \"address\": \"127.0.0.1\", \"status\": \"ready\", \"steps\": "
        "{\"iomap\": \"would send\", \"names\": \"would send\", \"pallet\": \"would send\"}, "
        "\"seconds\": 0.000, \"note\": \"\"},\n"))
        << r.out;
    EXPECT_TRUE(r.out.ends_with("], \"units_discovered\": 3, \"dry_run\": true}\n")) << r.out;
    EXPECT_EQ(sim.heard(), 1u);
    EXPECT_TRUE(sim.commands().empty());
}

/// What `orvelctl deploy MANIFEST ARGS` writes to a terminal, both of its streams; its exit status in
/// `status`.
std::string deploy_on_a_terminal(const std::string& manifest, std::vector<std::string> args, int port,
                                 int& status) {
    for (std::string a : {"--target", "127.0.0.1", "--local-port", "0", "--wait", "300", "--port"})
        args.push_back(a);
    args.push_back(std::to_string(port));
    args.insert(args.begin(), {ORVELCTL_PATH, "deploy", manifest});
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return {};
    if (pid == 0) {
        ::execv(ORVELCTL_PATH, argv.data());
        ::_exit(127);
    }
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = ::read(terminal, buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<std::size_t>(n));
    ::close(terminal);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    status = WEXITSTATUS(raw);
    return seen;
}

// On a terminal a progress line counts the rooms done, and is wiped before the table.
TEST_F(Deploy, ProgressLineOnlyOnATerminal) {
    const auto manifest = (examples / "facility.toml").string();
    sim_process sim(dir, {"--manifest", manifest});
    ASSERT_NE(sim.port(), 0);
    int status = -1;
    const std::string seen = deploy_on_a_terminal(manifest, {"--dry-run"}, sim.port(), status);
    EXPECT_EQ(status, 0) << seen;
    EXPECT_NE(seen.find("\rrooms done 3 of 3\033[K\r\033[KROOM "), std::string::npos) << seen;
}

namespace {

/// A unit played by the test on 127.0.0.1: it answers discovery with the answers it is given (from
/// its own socket, or from a second one bound to another loopback address), acknowledges the I/O map
/// and nothing else, and keeps the commands it hears.
class fake_unit {
public:
    explicit fake_unit(std::vector<std::pair<bool, std::string>> answers) : answers_(std::move(answers)) {
        main_ = bound_socket("127.0.0.1");
        other_ = bound_socket("127.0.0.2");
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(main_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~fake_unit() {
        done_ = true;
        thread_.join();
        ::close(main_);
        ::close(other_);
    }
    int port() const { return port_; }
    std::vector<std::string> commands() {
        std::lock_guard<std::mutex> hold(lock_);
        return heard_;
    }

private:
    static int bound_socket(const char* address) {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &a.sin_addr);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return s;
    }

    void serve() {
        char buf[2048];
        while (!done_) {
            pollfd p{main_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const auto n = ::recvfrom(main_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n <= 0) continue;
            const std::string d(buf, static_cast<std::size_t>(n));
            auto reply = [&](int s, const std::string& text) {
                ::sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
            };
            if (d == "@QZdev") {
                for (const auto& [other, text] : answers_)
                    reply(other ? other_ : main_, text);
                continue;
            }
            {
                std::lock_guard<std::mutex> hold(lock_);
                heard_.push_back(d);
            }
            if (d.starts_with("@QZzorio")) reply(main_, "*QZzorio");
        }
    }

    std::vector<std::pair<bool, std::string>> answers_;
    int main_ = -1, other_ = -1, port_ = 0;
    std::atomic<bool> done_{false};
    std::mutex lock_;
    std::vector<std::string> heard_;
    std::thread thread_;
};

std::string dev_answer(const std::string& name, const std::string& format, const std::string& serial) {
    return "*QZdev,Orvel,build:2026-01-01," + name + "," + format + ",127.0.0.1:" + serial;
}

} // namespace

// Two answers for one serial that differ (another format, another address) are two responders claiming
// one unit: its room fails and nothing goes to either.
TEST_F(Deploy, SerialAnsweredTwiceDifferentlyFailsItsRoom) {
    auto manifest =
        write("facility.toml",
              "[[room]]\nname = \"R\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"" + room1 + "\"\n");
    const std::string real = dev_answer("MIX 1", "6", serial1);
    const struct {
        std::vector<std::pair<bool, std::string>> answers;
        std::string why;
    } cases[] = {
        {{{false, real}, {false, dev_answer("MIX 1", "5", serial1)}},
         "127.0.0.1 \"MIX 1\" format \"6\" and 127.0.0.1 \"MIX 1\" format \"5\""},
        {{{false, real}, {true, real}},
         "127.0.0.1 \"MIX 1\" format \"6\" and 127.0.0.2 \"MIX 1\" format \"6\""},
    };
    for (const auto& c : cases) {
        fake_unit unit(c.answers);
        auto r = deploy({manifest.string()}, unit.port());
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        const auto line = room_line(r.out, "R");
        ASSERT_EQ(line.size(), 10u) << r.out;
        EXPECT_EQ(line[2], "failed");
        EXPECT_EQ(line[9], "its serial answered twice, differently: " + c.why);
        EXPECT_TRUE(unit.commands().empty());
    }
    // The same answer twice (broadcast and unicast) is one unit.
    fake_unit unit({{false, real}, {false, real}});
    auto r = deploy({manifest.string(), "--what", "iomap"}, unit.port());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(unit.commands(), (std::vector<std::string>{"@QZzorio" + serial1 + block(room1, "iomap")}));
}

// Ctrl+C (or SIGTERM) starts nothing new, gives up the acknowledgement awaited, and still prints what
// became of every room.
TEST_F(Deploy, StopSignalPrintsEachRoomsState) {
    fake_unit unit({{false, dev_answer("MIX 1", "6", serial1)}, {false, dev_answer("MIX 2", "6", serial2)}});
    auto manifest = write("facility.toml",
                          "[[room]]\nname = \"First\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"" + room1 +
                              "\"\n[[room]]\nname = \"Second\"\nunit = \"002C3A41FF0A0D200911\"\nfile = \"" +
                              room1 + "\"\n");
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const auto out = dir / "run.out", err = dir / "run.err";
        const pid_t pid =
            spawn({ORVELCTL_PATH, "deploy", manifest.string(), "--parallel", "1", "--target", "127.0.0.1",
                   "--port", std::to_string(unit.port()), "--local-port", "0", "--wait", "600000"},
                  out, err);
        // The I/O map is acknowledged, the names never are: the run waits there until the signal.
        const auto before = unit.commands().size();
        for (int i = 0; i < 1000 && unit.commands().size() < before + 2; ++i)
            ::usleep(10000);
        ::kill(pid, signal);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
        const auto table = read_all(out);
        using row = std::vector<std::string>;
        auto first = room_line(table, "First");
        ASSERT_EQ(first.size(), 10u) << table << read_all(err);
        first.erase(first.begin() + 8);
        EXPECT_EQ(first, (row{"First", "002C3A41FF0A0D200910", "interrupted", "acknowledged", "interrupted",
                              "skipped", "-", "-", "interrupted after iomap"}));
        EXPECT_EQ(room_line(table, "Second"),
                  (row{"Second", "002C3A41FF0A0D200911", "not started", "skipped", "skipped", "skipped", "-",
                       "-", "-", "interrupted before it started"}));
    }
}

// The file is read once: what was checked is what is sent, though the file changes meanwhile.
TEST_F(Deploy, FileChangedAfterItsCheckIsNotSent) {
    const auto file = dir / "room.qzt";
    fs::copy_file(room1, file);
    fs::copy_file(clashing, dir / "swap.qzt");
    auto manifest = write("facility.toml",
                          "[[room]]\nname = \"R\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"room.qzt\"\n");
    sim_process sim(dir, {"--manifest", manifest.string()});
    ASSERT_NE(sim.port(), 0);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_ACCESS), 0);
    const auto out = dir / "run.out", err = dir / "run.err";
    const pid_t pid = spawn({ORVELCTL_PATH, "deploy", manifest.string(), "--target", "127.0.0.1", "--port",
                             std::to_string(sim.port()), "--local-port", "0", "--wait", "1000"},
                            out, err);
    // Once the check has read it, another file takes its place.
    char event[4096];
    pollfd p{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    ASSERT_GT(::read(watch, event, sizeof event), 0);
    fs::rename(dir / "swap.qzt", file);
    ::close(watch);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    EXPECT_EQ(WEXITSTATUS(raw), 0) << read_all(out) << read_all(err);
    EXPECT_EQ(sim.commands(3), default_blocks(room1, serial1));
}

// A text that is not a setup file is refused, and one that routes nothing is held back unless forced.
TEST_F(Deploy, NotASetupFileOrAnEmptyOneIsNotSent) {
    write("empty.qzt", "[Flags]\nBass.M\tfalse\n");
    auto manifest =
        write("facility.toml",
              "[[room]]\nname = \"Toml\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"facility.toml\"\n"
              "[[room]]\nname = \"Empty\"\nunit = \"002C3A41FF0A0D200911\"\nfile = \"empty.qzt\"\n");
    sim_process sim(dir, {"--manifest", manifest.string()});
    ASSERT_NE(sim.port(), 0);
    auto r = deploy({manifest.string()}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    const auto toml = room_line(r.out, "Toml"), empty = room_line(r.out, "Empty");
    ASSERT_EQ(toml.size(), 10u) << r.out;
    ASSERT_EQ(empty.size(), 10u) << r.out;
    EXPECT_EQ(toml[2], "failed");
    EXPECT_EQ(toml[9], "\"facility.toml\" is not an Orvel setup file");
    EXPECT_EQ(empty[2], "skipped");
    EXPECT_EQ(empty[9], "'empty.qzt' routes no port (an empty configuration)");
    EXPECT_TRUE(sim.commands().empty());

    r = deploy({manifest.string(), "--force", "--what", "iomap"}, sim.port());
    EXPECT_EQ(room_line(r.out, "Toml")[2], "failed") << r.out;
    EXPECT_EQ(room_line(r.out, "Empty")[2], "done") << r.out;
    EXPECT_EQ(room_line(r.out, "Empty")[9],
              "'empty.qzt' routes no port (an empty configuration), sent with --force");
}

// Rooms that fail for two reasons say both; two rooms that reach one unit (one by serial, one by name)
// send it one room's blocks, once.
TEST_F(Deploy, EveryReasonIsToldAndAUnitHearsOneRoom) {
    auto units =
        write("units.toml", "[[room]]\nname = \"Alpha\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"x\"\n");
    sim_process sim(dir, {"--manifest", units.string()});
    ASSERT_NE(sim.port(), 0);
    auto manifest = write("facility.toml",
                          "[[room]]\nname = \"One\"\nunit = \"002C3A41FF0A0D200910\"\nfile = \"" + room1 +
                              "\"\n[[room]]\nname = \"Two\"\nunit = \"alpha\"\nfile = \"" + room1 +
                              "\"\n[[room]]\nname = \"Gone\"\nunit = \"002C3A41FF0A0D2009FF\"\nfile = \"" +
                              clashing + "\"\n");
    const auto findings = lines(run_program(ORVELCTL_PATH, {"check", clashing}, dir).out).size();
    auto r = deploy({manifest.string()}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(room_line(r.out, "One")[2], "done") << r.out;
    EXPECT_EQ(room_line(r.out, "Two")[2], "failed");
    EXPECT_EQ(room_line(r.out, "Two")[9], "room \"One\" has this unit too");
    EXPECT_EQ(room_line(r.out, "Gone")[2], "failed");
    // All but the trim of 300, which goes in the trims block the room does not send.
    EXPECT_EQ(room_line(r.out, "Gone")[9], std::to_string(findings - 1) +
                                               " findings in the blocks sent (orvelctl check " + clashing +
                                               "); no unit 002C3A41FF0A0D2009FF answered");
    EXPECT_EQ(sim.commands(), default_blocks(room1, serial1));
}

// Names from a manifest's escapes reach neither the terminal's controls nor a second line of the table.
TEST_F(Deploy, ControlCharactersAreShownNotObeyed) {
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    auto manifest =
        write("facility.toml", "[[room]]\nname = \"R\\u001b]0;owned\\u0007\\nX\"\nunit = \"MIX\\u009b1\"\n"
                               "file = \"" +
                                   room1 + "\"\n");
    auto r = deploy({manifest.string(), "--dry-run"}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("R\\x1B]0;owned\\x07\\x0AX  MIX\\u009b1  failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no unit MIX\\u009b1 answered"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\033'), std::string::npos);
    EXPECT_EQ(r.out.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(lines(r.out).size(), 3u) << r.out;
}

// A message of the editor starts on a line of its own: the progress line is wiped first.
TEST_F(Deploy, ProgressLineIsWipedBeforeAMessage) {
    std::string pallet = "[Pallet]\n";
    for (int e = 0; e < 17; ++e)
        pallet += "\tE" + std::to_string(e) + "\tMono\tCenter\t\t\t\t1\n";
    write("pallet.qzt", pallet);
    const auto manifest = write("facility.toml", "[[room]]\nname = \"Big\"\nunit = \"002C3A41FF0A0D200910\"\n"
                                                 "file = \"pallet.qzt\"\nsend = [\"pallet\"]\n");
    sim_process sim(dir, {"--manifest", manifest.string()});
    ASSERT_NE(sim.port(), 0);
    int status = -1;
    const std::string seen = deploy_on_a_terminal(manifest.string(), {"--force"}, sim.port(), status);
    EXPECT_EQ(status, 0) << seen;
    EXPECT_NE(seen.find("\rrooms done 0 of 1\033[K\r\033[KBig: "), std::string::npos) << seen;
    EXPECT_NE(seen.find("\r\nBig: More than 16 Pallet entries\r\n\rrooms done 1 of 1\033[K"),
              std::string::npos)
        << seen;
}
