// orvelctl's network commands end to end: the real orvelctl against the real orvel-sim on 127.0.0.1,
// on ports the test picks (the simulator takes a free one and says which). What the simulator heard is
// compared byte for byte through its --dump folder; the blocks come from `orvelctl blocks --raw`.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/text.h"

#include "commands.h"
#include "options.h"
#include "process_support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using namespace orvel::testing;

// The same file feeds the commands under test and block(), so every expected datagram is built
// from the bytes orvelctl itself produces for it.
const std::string fixture = ORVEL_TEST_DATA "/orvelctl_small.qzt";
// The simulator's first serial when none is given: a zero byte, a comma, a colon, CR, LF and 0xFF.
const std::string odd_serial = "\x00\x2C\x3A\x0D\x0A\xFF\x53\x00\x00\x00"s;
// The 10 raw bytes of odd_serial written as 20 uppercase hex digits, two per byte;
// SerialTextAndHelp checks that serial_digits maps one to the other.
const std::string odd_serial_text = "002C3A0D0AFF53000000";

// Runs the real orvelctl binary against orvel-sim or a silent_unit. Each test gets its own folder,
// named by process id and test name, so runs and tests side by side do not share files.
class LinkCommands : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvelctl-link-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is emptied before it is made, so files left by an earlier run with the same
        // pid and test name cannot leak into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The file is opened in binary mode, so NUL, CR, LF and 0xFF bytes reach the file unchanged.
    fs::path write(const std::string& name, const std::string& bytes) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    /// orvelctl with the link options that point it at `port` on loopback.
    result orvelctl(std::vector<std::string> args, int port, int wait_ms = 500) {
        // The link options go after the command's own arguments. --local-port 0 lets the system
        // pick a free local port, so tests that run at the same time do not fight over one.
        for (std::string a : {"--target", "127.0.0.1", "--port"})
            args.push_back(a);
        args.push_back(std::to_string(port));
        for (std::string a : {"--local-port", "0", "--wait"})
            args.push_back(a);
        args.push_back(std::to_string(wait_ms));
        // dir is the working folder, so relative output paths land in the test's own folder.
        return run_program(ORVELCTL_PATH, args, dir);
    }

    // Returns the raw bytes of one named block of the fixture as `blocks --raw` prints them for
    // the given data format. Expected datagrams are built as command text, then the raw serial,
    // then these bytes.
    std::string block(const std::string& name, const std::string& data_format = "6") {
        auto r = run_program(ORVELCTL_PATH,
                             {"blocks", fixture, "--only", name, "--raw", "--data-format", data_format}, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

/// A socket on 127.0.0.1 that hears everything and answers nothing: a unit that never replies.
struct silent_unit {
    // The socket is made when the member is initialised; the constructor then binds it.
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    int port = 0;
    silent_unit() {
        // Binding to port 0 on loopback makes the kernel choose a free port, and getsockname reads
        // that choice back into a.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        // sin_port is in network byte order, so ntohs turns it into the number passed to
        // orvelctl's --port.
        port = ntohs(a.sin_port);
    }
    ~silent_unit() { ::close(fd); }
    /// The first datagram heard, or empty text.
    std::string first() const {
        // A zero timeout makes poll return at once, so an empty socket gives empty text without
        // blocking. Each call takes at most one datagram off the queue.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) != 1) return {};
        // A datagram longer than 2048 bytes is cut short by recv, which is enough to tell that
        // something was sent.
        char buf[2048];
        auto n = ::recv(fd, buf, sizeof buf, 0);
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }
};

} // namespace

// --- discovery ---

TEST_F(LinkCommands, DiscoverListsEachUnitOnceWithItsFields) {
    // Three units, each answering twice; a name with a tab and a byte that is not UTF-8.
    sim_process sim(dir, {"--units", "3", "--name", "Desk\tA\xE9", "--format", "6 (2024)"});
    // A port of 0 means the simulator never said which port it took, and every later step would
    // talk to nobody.
    ASSERT_NE(sim.port(), 0);
    auto r = orvelctl({"discover"}, sim.port(), 300);
    ASSERT_EQ(r.status, 0) << r.err;
    // Although each unit answers twice, exactly one row per unit is expected.
    auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    // Unit i's serial is the first 19 digits of odd_serial_text followed by the digit i. Its name
    // shows the tab as a backslash and t, keeps 0xE9 as it is, and ends with i+1. For i = 0 the
    // serial ends in "0" and the name ends in " 1".
    for (int i = 0; i < 3; ++i) {
        // The build date is the text after the first colon of "sim:<date>".
        auto expected = odd_serial_text.substr(0, 19) + std::to_string(i) + "\tDesk\\tA\xE9 " +
                        std::to_string(i + 1) + "\t6 (2024)\t127.0.0.1\t" + __DATE__ + "\torvel-sim";
        EXPECT_EQ(rows[static_cast<std::size_t>(i)], expected);
    }

    auto j = orvelctl({"discover", "--json"}, sim.port(), 300);
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_TRUE(j.out.starts_with("[\n  {\"serial\": \"" + odd_serial_text +
                                  "\", \"name\": \"Desk\\u0009A\\u00e9 1\", "
                                  "\"format\": \"6 (2024)\", \"address\": \"127.0.0.1\", \"build_date\": \"" +
                                  __DATE__ + "\", \"device\": \"orvel-sim\"},\n"))
        << j.out;
    EXPECT_TRUE(j.out.ends_with("}\n]\n"));
    // The five lines are "[", one object per unit and "]".
    EXPECT_EQ(lines(j.out).size(), 5u);
}

// Every command must send at least one datagram to a unit that never answers, then end with status
// 1 instead of waiting forever.
TEST_F(LinkCommands, UnitThatNeverAnswers) {
    silent_unit unit;
    // clang-format off
    const std::vector<std::vector<std::string>> cases{
        {"discover"},
        {"discover", "--json"},
        {"get-cal", "--unit", odd_serial_text, "--data-format", "6", "-o", (dir / "cal.qzc").string()},
        {"send", fixture, "--force", "--unit", odd_serial_text, "--data-format", "6"},
        {"restart", "--unit", odd_serial_text},
    };
    // clang-format on
    for (const auto& args : cases) {
        // The short wait keeps each case brief, because no answer ever comes.
        auto r = orvelctl(args, unit.port, 200);
        EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
        EXPECT_FALSE(unit.first().empty()) << args[0] << " sent nothing";
        // This drains whatever the case left, so the next case's check sees only its own
        // datagrams.
        while (!unit.first().empty()) {
        }
        // send still prints one row per block, in the order iomap, names, pallet, with the byte
        // counts it tried to send.
        if (args[0] == "send")
            EXPECT_EQ(r.out, "iomap\t924\tnot acknowledged\nnames\t1340\tnot acknowledged\n"
                             "pallet\t420\tnot acknowledged\n");
        else if (args.size() > 1 && args[1] == "--json")
            EXPECT_EQ(r.out, "[]\n");
        else
            EXPECT_EQ(r.out, "");
        // Only discover names the failure on standard error.
        if (args[0] == "discover") {
            EXPECT_EQ(r.err, "no unit answered\n");
        }
    }
    // A get-cal that heard nothing must leave no output file behind.
    EXPECT_FALSE(fs::exists(dir / "cal.qzc"));
}

TEST_F(LinkCommands, GetCalTakesOnlyTheAnswerToItsOwnRequest) {
    // A unit that, on discovery, also sends a setup file nobody here asked for; the file it sends on
    // request comes later and is the one to keep.
    silent_unit unit;
    // The thread plays the unit. Its answer to discovery also carries an unasked *QZgetqzc reply,
    // "stale", and only the reply sent after the real request holds "fresh".
    std::thread answer([&unit] {
        // The thread handles two datagrams, discovery and the request. The 5000 poll timeout ends
        // the loop if orvelctl sends less, so join cannot hang.
        for (int heard = 0; heard < 2;) {
            pollfd p{unit.fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1) return;
            char buf[2048];
            sockaddr_in from{};
            socklen_t n = sizeof from;
            auto got = ::recvfrom(unit.fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &n);
            if (got <= 0) return;
            const std::string data(buf, static_cast<std::size_t>(got));
            std::vector<std::string> replies;
            // The device reply lists comma-separated fields that end with the address and the raw
            // serial bytes, which may themselves contain a comma and a colon.
            if (data == "@QZdev")
                replies = {"*QZdev,orvel-sim,sim:x,Unit,6,127.0.0.1:" + odd_serial, "*QZgetqzc,stale"};
            else if (data.starts_with("@QZgetqzc"))
                replies = {"*QZgetqzc,fresh"};
            for (const auto& r : replies)
                ::sendto(unit.fd, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&from), n);
            ++heard;
        }
    });
    // The longer wait leaves room for the thread's two round trips.
    auto r =
        orvelctl({"get-cal", "--unit", odd_serial_text, "-o", (dir / "cal.qzc").string()}, unit.port, 1500);
    // The thread is joined before any check, so its replies are all sent and it never outlives
    // unit.
    answer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(dir / "cal.qzc", std::ios::binary);
    // The file holds only the text after "*QZgetqzc,", taken from the reply to get-cal's own
    // request.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "fresh");
}

// --- send ---

TEST_F(LinkCommands, SendCarriesTheBlocksAfterTheSerialDiscoverPrinted) {
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    auto d = orvelctl({"discover"}, sim.port(), 300);
    ASSERT_EQ(d.status, 0) << d.err;
    // The serial is the first tab-separated field of the first row.
    const auto serial = d.out.substr(0, d.out.find('\t'));
    ASSERT_EQ(serial, odd_serial_text);

    // The fixture is the example as it was, with findings in the I/O map and the trims: sent as they are.
    auto r = orvelctl({"send", fixture, "--force", "--unit", serial, "--what", "trims,pallet,names,iomap"},
                      sim.port());
    // Status 0 is expected although trims reports "sent" and not "acknowledged".
    ASSERT_EQ(r.status, 0) << r.err;
    // Rows are in block-name order, whatever order --what gave. The trims size is the 11
    // characters of "@QZSettrims", plus the 10 serial bytes, plus the block, so 21 more than the
    // block's own length.
    EXPECT_EQ(r.out, "iomap\t924\tacknowledged\nnames\t1340\tacknowledged\npallet\t420\tacknowledged\n"
                     "trims\t" +
                         std::to_string(11 + odd_serial.size() + block("trims").size()) + "\tsent\n");
    // The file's saved address is not the unit's: the editor's message, on standard error.
    EXPECT_NE(r.err.find("Different IP Address\n"), std::string::npos) << r.err;
    // The datagrams also arrive in that order: iomap, names, pallet, trims.
    EXPECT_EQ(sim.commands(), (std::vector<std::string>{"@QZzorio" + odd_serial + block("iomap"),
                                                        "@QZzorname" + odd_serial + block("names"),
                                                        "@QZpallet" + odd_serial + block("pallet"),
                                                        "@QZSettrims" + odd_serial + block("trims")}));
}

TEST_F(LinkCommands, BlocksWithFindingsAreRefusedUnlessForced) {
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    // Every call in this test targets the simulator's serial at data format 6, so discovery is not
    // needed.
    const std::vector<std::string> unit{"--unit", odd_serial_text, "--data-format", "6"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), unit.begin(), unit.end());
        return orvelctl(args, sim.port(), 300);
    };
    // The names block has no finding, but because iomap and trims do, nothing at all is sent and
    // status 2 follows.
    auto r = with({"send", fixture, "--what", "names,trims,iomap"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "orvelctl send: the iomap block would not carry what the pages show:\n"
              "  Main Out row 3 Centre: Insert '3: Comp' sends insert 3, which the inserts page names '3'\n"
              "  Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8\n"
              "orvelctl send: the trims block would not carry what the pages show:\n"
              "  Main Out row 2 L.rear: Trim dB 300 is sent as 44\n"
              "orvelctl send: nothing sent; --force sends it all the same\n");
    // trims set runs the same check on the trims block.
    r = with({"trims", "set", fixture});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("  Main Out row 2 L.rear: Trim dB 300 is sent as 44\n"), std::string::npos) << r.err;
    // heard() is zero, which shows that neither refused command put a datagram on the wire.
    EXPECT_EQ(sim.heard(), 0u);

    // Blocks without findings go; --force sends the others as they are.
    r = with({"send", fixture, "--what", "names,pallet"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = with({"send", fixture, "--what", "iomap", "--force"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "iomap\t924\tacknowledged\n");
    // The block with findings goes out byte for byte as the fixture has it.
    EXPECT_EQ(sim.commands().back(), "@QZzorio" + odd_serial + block("iomap"));
}

TEST_F(LinkCommands, SendWithDataFormatSkipsDiscoveryAndUsesItsNamesLayout) {
    // The simulator plays a format-5 unit.
    sim_process sim(dir, {"--format", "5"});
    ASSERT_NE(sim.port(), 0);
    // The serial is given as spaced lowercase byte pairs, and it must parse to the same 10 bytes.
    auto r = orvelctl(
        {"send", fixture, "--unit", "00 2c 3a 0d 0a ff 53 00 00 00", "--data-format", "5", "--what", "names"},
        sim.port());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "names\t1276\tacknowledged\n");
    // Exactly one datagram is heard: the names block. Giving --data-format means no discovery is
    // sent first.
    EXPECT_EQ(sim.heard(), 1u);
    // At format 5 the names block is 1276 bytes, against 1340 at format 6.
    EXPECT_EQ(sim.commands(), std::vector<std::string>{"@QZzorname" + odd_serial + block("names", "5")});
}

TEST_F(LinkCommands, SendRefusesWhatTheEditorRefusesAndSendsNothing) {
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    struct refusal {
        const char* data_format;
        const char* what;
        const char* message;
    };
    // clang-format off
    const refusal cases[] = {
        {"4", "iomap,names,pallet,trims", "Unrecognised Data Format Please update the Orvel Software\n"},
        {"9", "names,trims",              "Unrecognised Data Format Please update this Software\n"},
        {"2", "trims",                    "Unrecognised Data Format Please update the Orvel S/W\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each data format is refused before anything is sent, even with --force. The editor's
        // message differs with the format and the blocks named.
        auto r = orvelctl({"send", fixture, "--force", "--unit", odd_serial_text, "--data-format",
                           c.data_format, "--what", c.what},
                          sim.port());
        EXPECT_EQ(r.status, 2) << c.data_format;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // None of the three cases sent a datagram.
    EXPECT_EQ(sim.heard(), 0u);
}

TEST_F(LinkCommands, SendReportsABlockTheUnitDoesNotAcknowledge) {
    // A version-6 unit ignores a names block of the version-5 length.
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    // The simulator runs at its default format, but the blocks are built for format 5.
    auto r =
        orvelctl({"send", fixture, "--unit", odd_serial_text, "--data-format", "5", "--what", "pallet,names"},
                 sim.port(), 300);
    // One block that is not acknowledged is enough to make the status 1.
    EXPECT_EQ(r.status, 1);
    // The names block is not acknowledged, while pallet, which is the same in both layouts, is.
    EXPECT_EQ(r.out, "names\t1276\tnot acknowledged\npallet\t420\tacknowledged\n");
}

// --- the other unit commands ---

TEST_F(LinkCommands, UnitCommandsSendTheEditorsDatagrams) {
    sim_process sim(dir, {"--restart-ms", "0"});
    ASSERT_NE(sim.port(), 0);
    // The _s suffix keeps the NUL byte. put-cal must carry NUL, comma, colon, CR, LF and 0xFF
    // exactly as they are.
    const std::string cal = "cal\0,:\r\n\xFF,end"s;
    const auto cal_file = write("in.qzc", cal);
    struct unit_command {
        std::vector<std::string> args;
        std::string datagram;
    };
    // clang-format off
    const std::vector<unit_command> cases{
        {{"put-cal", cal_file.string()},                          "@QZputqzc" + odd_serial + cal},
        {{"restart"},                                             "@QZrestart" + odd_serial},
        {{"trims", "recall"},                                     "@QZGettrims" + odd_serial},
        {{"trims", "reset"},                                      "@QZResettrims" + odd_serial},
        {{"trims", "set", fixture, "--force"},                               "@QZSettrims" + odd_serial + block("trims")},
        {{"set-ip", "--ip", "10.0.0.7", "--name", "desk"},        "@QZsetip" + odd_serial + "\x0A\x00\x00\x07"s + "desk      "},
        {{"set-ip", "--ip", "10.0.0.255", "--name", "a-very-long-name", "--access-code", "5273"},
                                                                  "@QZsetip" + odd_serial + "\x0A\x00\x00\xFF"s + "a-very-lon"},
    };
    // clang-format on
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--unit", odd_serial_text});
        auto r = orvelctl(args, sim.port());
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        expected.push_back(c.datagram);
    }
    // The datagrams are compared in the order the commands ran.
    EXPECT_EQ(sim.commands(expected.size()), expected);

    // The unit took the file it was sent, and the new name.
    auto g = orvelctl({"get-cal", "--unit", odd_serial_text, "-o", (dir / "out.qzc").string()}, sim.port());
    ASSERT_EQ(g.status, 0) << g.err;
    // The file comes back byte for byte as put-cal sent it.
    EXPECT_EQ(read_all(dir / "out.qzc"), cal);
    auto d = orvelctl({"discover"}, sim.port(), 300);
    // The 32 characters are 20 serial digits, a tab, the 10-character name and a tab.
    EXPECT_EQ(lines(d.out).at(0).substr(0, 32), odd_serial_text + "\ta-very-lon\t");
}

TEST_F(LinkCommands, RefusedAndMissingUnits) {
    sim_process sim(dir, {});
    ASSERT_NE(sim.port(), 0);
    struct refusal {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // clang-format off
    const std::vector<refusal> cases{
        {{"set-ip", "--unit", odd_serial_text, "--ip", "300.1.1.1", "--name", "x"},                     2, "Enter IP address for Orvel\n"},
        {{"set-ip", "--unit", odd_serial_text, "--ip", "10.0.0.", "--name", "x"},                       2, "Enter IP address for Orvel\n"},
        {{"set-ip", "--unit", odd_serial_text, "--ip", "10.0.0.1", "--name", "x", "--access-code", "1"}, 2, "Enter Password\n"},
        {{"restart", "--unit", "00000000000000000001"},                                                  1, "no unit with serial 00000000000000000001 answered\n"},
        {{"put-cal", "--unit", odd_serial_text, (dir / "missing.qzc").string()},                         2, "cannot read"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Depending on the case, the failure comes from a bad IP, a short access code, a serial no
        // unit answers, or an unreadable file. Unit errors give status 1 and usage errors give
        // status 2.
        auto r = orvelctl(c.args, sim.port(), 300);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // None of these cases leaves a command in what the simulator recorded.
    EXPECT_TRUE(sim.commands().empty());
}

TEST_F(LinkCommands, LocalPortInUseIsAnError) {
    // Binding taken first makes orvelctl's --local-port already in use when it starts.
    silent_unit taken;
    auto r = run_program(ORVELCTL_PATH,
                         {"discover", "--target", "127.0.0.1", "--port", "9", "--local-port",
                          std::to_string(taken.port), "--wait", "100"},
                         dir);
    // A local port that cannot be bound is status 2 and prints the editor's message; the target
    // port 9 is never reached.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("UDP1 connection failed!"), std::string::npos) << r.err;
}

// --- in-process: options and text ---

TEST(LinkOptions, UsageErrorsExitTwo) {
    // clang-format off
    const std::vector<std::vector<std::string>> cases{
        {"send", "f.qzt"},
        {"send", "f.qzt", "--unit", "0011"},
        {"send", "f.qzt", "--unit", "00112233445566778899", "--what", "iomap,bogus"},
        {"restart", "--unit", "0011223344556677889G"},
        {"discover", "--target", "localhost"},
        {"discover", "--port", "0"},
        {"discover", "--wait", "-5"},
        {"get-cal", "--unit", "00112233445566778899"},
        {"trims", "--unit", "00112233445566778899"},
        {"trims", "set", "--unit", "00112233445566778899"},
        {"set-ip", "--unit", "00112233445566778899", "--ip", "1.2.3.4"},
    };
    // clang-format on
    for (const auto& args : cases) {
        // run() is called in the same process, so the output streams can be checked directly.
        std::ostringstream out, err;
        EXPECT_EQ(orvel::cli::run(args, out, err), 2) << args[0] << " " << args.back();
        EXPECT_TRUE(out.str().empty());
        // Each case leaves out or spoils one argument: a missing --unit, a short serial, an
        // unknown block, a non-hex G, a host name, port 0, a negative wait, get-cal without -o,
        // trims without an action, trims set without a file, or set-ip without a name.
        EXPECT_NE(err.str().find("Usage: orvelctl " + args[0]), std::string::npos) << err.str();
    }
}

TEST(LinkOptions, SerialTextAndHelp) {
    // serial_digits writes each raw byte as two uppercase hex digits.
    EXPECT_EQ(orvel::text::serial_digits(odd_serial), odd_serial_text);

    auto o = orvel::cli::parse_send({"f.qzt", "--unit", odd_serial_text, "--what", "trims,iomap"});
    // --what is sorted, so "trims,iomap" becomes iomap then trims.
    EXPECT_EQ(o.what, (std::vector<std::string>{"iomap", "trims"}));
    // Without --what, the blocks sent are iomap, names and pallet, with no trims.
    EXPECT_EQ(orvel::cli::parse_send({"f.qzt", "--unit", odd_serial_text}).what,
              (std::vector<std::string>{"iomap", "names", "pallet"}));

    std::ostringstream out, err;
    ASSERT_EQ(orvel::cli::run({"send", "--help"}, out, err), 0);
    // send --help must name each link option it accepts.
    for (const char* option :
         {"--unit", "--what", "--data-format", "--target", "--port", "--local-port", "--wait"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}
