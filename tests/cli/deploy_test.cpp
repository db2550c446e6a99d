// orvelctl deploy end to end: the real orvelctl against the real orvel-sim playing a facility on
// 127.0.0.1 (a port the simulator picks). What the simulator heard is compared byte for byte with
// `orvelctl blocks --raw` of each room's file.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process_support.h"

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

class Deploy : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvelctl-deploy-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    result deploy(std::vector<std::string> args, int port) {
        args.insert(args.begin(), "deploy");
        for (std::string a : {"--target", "127.0.0.1", "--local-port", "0", "--wait", "300", "--port"})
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
    EXPECT_EQ(clash[9], std::to_string(findings) + " findings (orvelctl check " + clashing + ")");
    EXPECT_EQ(sim.commands(), default_blocks(room1, serial1));

    r = deploy({manifest.string(), "--force", "--what", "names"}, sim.port());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(room_line(r.out, "Clash")[4], "acknowledged") << r.out;
    const auto heard = sim.commands();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "@QZzorname" + serial2 + block(clashing, "names")), 1);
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

// On a terminal a progress line counts the rooms done, and is wiped before the table.
TEST_F(Deploy, ProgressLineOnlyOnATerminal) {
    const auto manifest = (examples / "facility.toml").string();
    sim_process sim(dir, {"--manifest", manifest});
    ASSERT_NE(sim.port(), 0);
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string port = std::to_string(sim.port());
        ::execl(ORVELCTL_PATH, ORVELCTL_PATH, "deploy", manifest.c_str(), "--dry-run", "--target",
                "127.0.0.1", "--port", port.c_str(), "--local-port", "0", "--wait", "300", nullptr);
        ::_exit(127);
    }
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = ::read(terminal, buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<std::size_t>(n));
    ::close(terminal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
    EXPECT_NE(seen.find("\rrooms done 3 of 3\033[K\r\033[KROOM "), std::string::npos) << seen;
}
