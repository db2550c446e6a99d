/*
 * Tests the orvelctl command line in two ways: in-process through orvel::cli::run with string
 * streams, and as the built program through the shell with its output redirected to files. Each
 * test gets a fresh temporary folder, filled by write and removed after the test. The exit status
 * follows one scheme throughout: 0 when nothing is wrong, 1 when check finds problems or the block
 * builder reports messages, and 2 for usage and input errors, which print nothing on standard
 * output. Most cases use one small setup file, and the binary tests also check that findings go to
 * stdout and messages to stderr.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "commands.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using orvel::testing::lines;
using orvel::testing::read_all;
using orvel::testing::result;

// ORVEL_TEST_DATA is supplied by the build; this setup file holds the five problems and the block
// sizes expected below.
const std::string fixture = ORVEL_TEST_DATA "/orvelctl_small.qzt";

class Orvelctl : public ::testing::Test {
protected:
    // The per-test scratch folder, created in SetUp and deleted in TearDown.
    fs::path dir;

    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; tests within one process reuse the name, since TearDown removes it first.
        dir = fs::temp_directory_path() / ("orvelctl-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps text exactly as given, so "\r\n" line ends reach the program unchanged.
    fs::path write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    /// The command in-process, with its output streams captured.
    static result run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        // The status is exactly what the program would exit with.
        int status = orvel::cli::run(args, out, err);
        return {status, out.str(), err.str()};
    }

    /// The real program, its standard output and error captured in files.
    result run_binary(const std::string& args) {
        auto out = dir / "stdout", err = dir / "stderr";
        // The program path and the redirect targets are single-quoted; args are passed to the
        // shell as given, so callers quote their own paths.
        std::string cmd = std::string("'") + ORVELCTL_PATH + "' " + args + " >'" + out.string() + "' 2>'" +
                          err.string() + "'";
        // Each call overwrites the same stdout and stderr files.
        int raw = std::system(cmd.c_str());
        // A program killed by a signal reports -1 instead of an exit status.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(out), read_all(err)};
    }
};

} // namespace

// --- the real binary: exit status and the stdout/stderr split ---

TEST_F(Orvelctl, BinaryCheckListsClashesThenFindingsOnStdout) {
    // Clashes come first, then findings in page and row order.
    auto r = run_binary("check '" + fixture + "'");
    // Finding any problem makes check exit 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{
                  "Main: Left and Cue Ouput's-Studio L/S O/P Left Connected to same Output",
                  "Cue Ouput's: Studio L/S O/P Left and Main-Left Connected to same Output",
                  "Main Out row 2 L.rear: Trim dB 300 is sent as 44",
                  "Main Out row 3 Centre: Insert '3: Comp' sends insert 3, which the inserts page names '3'",
                  "Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8"}));
    EXPECT_EQ(r.err, "");

    // The JSON form lists the same problems in the same order; each row finding also carries its
    // page, row and name, and a count closes the object.
    r = run_binary("check --json '" + fixture + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.out,
        "{\"problems\": [\n"
        "  {\"kind\": \"clash\", \"text\": \"Main: Left and Cue Ouput's-Studio L/S O/P Left Connected "
        "to same Output\"},\n"
        "  {\"kind\": \"clash\", \"text\": \"Cue Ouput's: Studio L/S O/P Left and Main-Left Connected "
        "to same Output\"},\n"
        "  {\"kind\": \"trim\", \"page\": \"Main Out\", \"row\": 2, \"name\": \"L.rear\", \"text\": "
        "\"Main Out row 2 L.rear: Trim dB 300 is sent as 44\"},\n"
        "  {\"kind\": \"insert\", \"page\": \"Main Out\", \"row\": 3, \"name\": \"Centre\", \"text\": "
        "\"Main Out row 3 Centre: Insert '3: Comp' sends insert 3, which the inserts page names '3'\"},\n"
        "  {\"kind\": \"ref\", \"page\": \"Main Out\", \"row\": 13, \"name\": \"x1\", \"text\": "
        "\"Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8\"}\n"
        "], \"count\": 5}\n");

    // A file with no problems still gets the JSON object, with an empty list and exit 0.
    r = run_binary("check --json '" + std::string(ORVEL_TEST_DATA) + "/setup/flags_only.qzt'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "{\"problems\": [], \"count\": 0}\n");
}

TEST_F(Orvelctl, BinaryBlocksRawWritesExactBytes) {
    // With --raw the block's bytes are written to stdout unformatted, so size and offsets are
    // checked byte for byte.
    auto r = run_binary("blocks '" + fixture + "' --only pallet --raw");
    EXPECT_EQ(r.status, 0);
    // 401 bytes, matching the "pallet 401" header that blocks prints without --raw.
    ASSERT_EQ(r.out.size(), 401u);
    EXPECT_EQ(r.out.substr(0, 5), std::string("Vox\0\0", 5));
    EXPECT_EQ(r.out.substr(128, 2), std::string("\2\0", 2));
    EXPECT_EQ(r.out.substr(144, 4), std::string("\x02\x11\x02\x12", 4));
    EXPECT_EQ(r.out[400], '\2'); // "Module 3" is the A2D module
    EXPECT_EQ(r.err, "");
}

TEST_F(Orvelctl, BinarySaveWritesWhatSaveFileWrites) {
    auto out = dir / "out.qzt";
    // save writes nothing to stdout or stderr on success.
    auto r = run_binary("save '" + fixture + "' '" + out.string() + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    std::string saved = read_all(out);
    // Main Out row 12 has an output and no source: it takes Main I/P row 12.
    EXPECT_NE(saved.find("599\tx1\tMadi Coax\t8\t599\t2\t\tIn 12\t541\t"), std::string::npos);
    // Everything else survives the round trip.
    EXPECT_EQ(run({"show", out.string(), "--page", "3"}).out, run({"show", fixture, "--page", "3"}).out);
}

TEST_F(Orvelctl, BinaryShowAndUsageError) {
    // The last page, 14, is valid; 15 is refused further down.
    auto r = run_binary("show '" + fixture + "' --page 14");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("4   H/P\xE2\x88\x82"), std::string::npos);
    EXPECT_EQ(r.err, "");

    // With no file, save nothing to stdout; usage goes to stderr and the exit is 2.
    r = run_binary("show");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: orvelctl show FILE"), std::string::npos);
}

// --- in-process ---

TEST_F(Orvelctl, UsageAndInputErrorsExitTwo) {
    // Loading this file fails on the bad Module value, which is reported as an input error with
    // the loader's own message.
    auto bad_module = write("bad.qzt", "[Flags]\nModule\t99\tx\n");
    // Readable text that is not a setup file.
    auto not_setup = write("notes.qzt", "Milk\tEggs\n");
    struct bad_case {
        std::vector<std::string> args;
        const char* err;
    };
    const bad_case cases[] = {
        {{}, "Usage: orvelctl COMMAND"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"check"}, "missing FILE"},
        {{"check", fixture, "extra"}, "unexpected argument 'extra'"},
        {{"blocks", fixture, "--raw"}, "'--raw' needs '--only'"},
        {{"blocks", fixture, "--data-format", "7"}, "is 5 or 6"},
        {{"blocks", fixture, "--data-format=x5"}, "needs a whole number"},
        {{"blocks", fixture, "--only", "bogus"}, "iomap, names, pallet or trims"},
        {{"blocks", fixture, "--only"}, "needs a value"},
        {{"show", fixture, "--page", "15"}, "0 to 14"},
        {{"show", fixture, "--bogus"}, "unknown option '--bogus'"},
        {{"save", fixture}, "missing IN and OUT"},
        {{"check", (dir / "missing.qzt").string()}, "cannot read"},
        {{"check", dir.string()}, "is not a regular file"},
        {{"check", bad_module.string()}, "An OutOfBounds Exception error has occurred!"},
        {{"save", fixture, (dir / "no/such/folder/out.qzt").string()}, "cannot write"},
        {{"blocks", not_setup.string()}, "\"notes.qzt\" is not an Orvel setup file"},
        {{"deploy"}, "missing MANIFEST"},
        {{"deploy", "f.toml", "--parallel", "65"}, "option '--parallel' is 1 to 64, not '65'"},
        {{"deploy", "f.toml", "--what", "iomap,map"}, "lists iomap, names, pallet and trims, not 'map'"},
        {{"deploy", (dir / "none.toml").string()}, "none.toml: cannot read the manifest"},
        {{"deploy", not_setup.string()}, "notes.qzt:1: "},
    };
    // Every case must exit 2, print nothing on stdout, and contain its message on stderr.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// Only a writable regular file (or a link to one) is replaced; anything else in OUT's place is refused
// and left as it was. Nothing but a regular file is read either: a FIFO would wait for a writer.
TEST_F(Orvelctl, SaveAndReadRefuseWhatIsNotARegularFile) {
    fs::create_directory(dir / "folder");
    ::mkfifo((dir / "fifo").c_str(), 0644);
    // The link points at a directory, so following it does not reach a regular file.
    fs::create_directory_symlink("folder", dir / "link");
    auto read_only = write("read_only.qzt", "old");
    // Owner read only, so save must refuse to replace it.
    fs::permissions(read_only, fs::perms::owner_read);
    // clang-format off
    const struct { std::vector<std::string> args; const char* err; } cases[] = {
        {{"save", fixture, (dir / "folder").string()},    "is not a regular file"},
        {{"save", fixture, (dir / "fifo").string()},      "is not a regular file"},
        {{"save", fixture, (dir / "link").string()},      "is not a regular file"},
        {{"save", fixture, read_only.string()},           "is read-only"},
        {{"save", (dir / "fifo").string(), (dir / "o").string()}, "is not a regular file"},
        {{"check", (dir / "fifo").string()},              "is not a regular file"},
        {{"show", (dir / "fifo").string()},               "is not a regular file"},
        {{"blocks", (dir / "fifo").string()},             "is not a regular file"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // Each refused target is left as it was, and "o" is never created because reading the FIFO
    // input was refused first.
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(read_all(read_only), "old");
    EXPECT_FALSE(fs::exists(dir / "o"));
}

// "save F F" over a file that stops loading part way would keep only what was read: nothing is written.
TEST_F(Orvelctl, SaveOfAPartlyLoadedFileWritesNothing) {
    // Loading stops at the Module line, so the [Meters] section after it is never read.
    const std::string text = "[Flags]\nModule\t99\tx\n[Meters]\nkept\n";
    auto bad = write("bad.qzt", text);
    // Saving over its own input is the case where writing would lose the unread part.
    auto r = run({"save", bad.string(), bad.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("stops loading part way; nothing written"), std::string::npos) << r.err;
    // The file keeps its original bytes.
    EXPECT_EQ(read_all(bad), text);
    // A different output path is refused as well, and no file is created there.
    EXPECT_EQ(run({"save", bad.string(), (dir / "o.qzt").string()}).status, 2);
    EXPECT_FALSE(fs::exists(dir / "o.qzt"));
}

TEST_F(Orvelctl, BinarySaveToDashWritesStandardOutput) {
    // The in-process save writes the reference bytes.
    auto file = dir / "file.qzt";
    ASSERT_EQ(run({"save", fixture, file.string()}).status, 0);
    // "-" as OUT sends the saved text to stdout.
    auto r = run_binary("save '" + fixture + "' -");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Same bytes as a save to a file.
    EXPECT_EQ(r.out, read_all(file));
}

TEST_F(Orvelctl, HelpForProgramAndEveryCommand) {
    auto r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // Every entry of command_table is checked, so a new command needs help text to pass.
    for (const auto& c : orvel::cli::command_table()) {
        // The program help lists each command name with a two-space indent.
        EXPECT_NE(r.out.find(std::string("  ") + c.name), std::string::npos);
        auto h = run({c.name, "--help"});
        EXPECT_EQ(h.status, 0);
        // rfind with position 0 finds a match only at the start, so this checks that the help
        // begins with "Usage: orvelctl " and the synopsis.
        EXPECT_EQ(h.out.rfind(std::string("Usage: orvelctl ") + c.synopsis, 0), 0u) << h.out;
        EXPECT_EQ(h.err, "");
        // "help COMMAND" says the same.
        const auto same = run({"help", c.name});
        EXPECT_EQ(same.status, 0) << c.name;
        EXPECT_EQ(same.out, h.out);
        EXPECT_EQ(same.err, "");
    }
    // "help" alone prints the program help.
    EXPECT_EQ(run({"help"}).out, r.out);
    // An unknown command, or more than one, exits 2 and points to --help.
    for (const auto& bad : {std::vector<std::string>{"help", "bogus"}, {"help", "show", "check"}}) {
        const auto b = run(bad);
        EXPECT_EQ(b.status, 2);
        EXPECT_EQ(b.out, "");
        EXPECT_NE(b.err.find("Run 'orvelctl --help' for the commands."), std::string::npos) << b.err;
    }
}

TEST_F(Orvelctl, CheckCleanFileExitsZero) {
    // CRLF line ends are read as well as LF.
    auto clean = write("clean.qzt", "[Flags]\r\nBass.M\tTrue\r\n");
    auto r = run({"check", clean.string()});
    // A clean file gives exit 0 with no output at all.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(Orvelctl, BlocksHeadersAndDataFormat) {
    // Header lines start with a lowercase block name ("names 1320"); dump lines start with digit
    // offsets, so they are left out.
    auto headers = [](const std::string& out) {
        std::vector<std::string> h;
        for (const auto& l : lines(out))
            if (!l.empty() && l[0] >= 'a' && l[0] <= 'z') h.push_back(l);
        return h;
    };
    auto r = run({"blocks", fixture});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(headers(r.out),
              (std::vector<std::string>{"iomap 906", "names 1320", "pallet 401", "trims 166"}));
    // The iomap dump begins at offset 0000.
    EXPECT_NE(r.out.find("0000  02 11 02 12 02 13"), std::string::npos); // Main I/P references first

    // Data format 5 makes the names block 1256 bytes instead of 1320.
    r = run({"blocks", fixture, "--data-format", "5", "--only", "names"});
    EXPECT_EQ(headers(r.out), (std::vector<std::string>{"names 1256"}));
    // 1256 bytes are 78 full rows of 16 plus one row of 8, so 1 header line + 78 + 1 = 80 lines.
    EXPECT_EQ(lines(r.out).size(), 1u + 1256 / 16 + 1);
}

TEST_F(Orvelctl, BlocksReportsBuilderMessagesAndExitsOne) {
    std::string pallet = "[Pallet]\n";
    // Seventeen entries, one more than the builder takes.
    for (int e = 0; e < 17; ++e)
        pallet += "\tE" + std::to_string(e) + "\tMono\tCenter\t\t\t\t1\n";
    auto file = write("pallet.qzt", pallet);
    auto r = run({"blocks", file.string(), "--only", "pallet", "--raw"});
    // A builder message makes blocks exit 1, with the message alone on stderr.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "More than 16 Pallet entries\n");
    // The block is still written at its full 401 bytes.
    ASSERT_EQ(r.out.size(), 401u);
    EXPECT_EQ(r.out.substr(128, 16), std::string(16, '\1'));
}

// One long cell does not widen its column for every row: a 1 MB file once printed gigabytes.
TEST_F(Orvelctl, ShowCapsTheColumnWidth) {
    const std::string wide(60, 'L');
    // One 60-character name and one short name on page 3.
    auto file = write("wide.qzt", "[Cue Outputs]\n513\t" + wide + "\tAES\t1\t513\n514\tShort\tAES\t2\t514\n");
    auto r = run({"show", file.string(), "--page", "3"});
    EXPECT_EQ(r.status, 0);
    const auto all = lines(r.out);
    ASSERT_GE(all.size(), 5u);
    // The Name column is capped at 40, plus a 2-space gap: "Name" plus 38 spaces is 42 wide, and
    // "Short" plus 37 spaces is 42 wide. The 60-character cell overflows only its own row, pushing
    // that row's later columns right.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.begin() + 5),
              (std::vector<std::string>{
                  "#   Name" + std::string(38, ' ') + "Location  Chan No.  Ref  Orvel Name",
                  "--  " + std::string(40, '-') + "  --------  --------  ---  ----------",
                  "1   " + wide + "  AES       1         513  Qout1",
                  "2   Short" + std::string(37, ' ') + "AES       2         514  Qout1",
              }));
}

TEST_F(Orvelctl, ShowPrintsAlignedTables) {
    auto r = run({"show", fixture});
    EXPECT_EQ(r.status, 0);
    auto all = lines(r.out);
    int titles = 0;
    for (const auto& l : all)
        titles += !l.empty() && l[0] == '[';
    // Fifteen titles, pages 0 to 14, all printed when no --page is given.
    EXPECT_EQ(titles, 15);

    r = run({"show", fixture, "--page", "10"});
    // Each column is as wide as its widest cell or header, and a row ends at its last non-empty
    // cell with no trailing spaces, as row 2 ends at 530.
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "[10] I/P Pallet",
                                "#  Name  Format  Chan Name  In Location  In Chan  In Ref  Fmt",
                                "-  ----  ------  ---------  -----------  -------  ------  ---",
                                "1  Vox   Stereo  left                             529     2",
                                "2                Right                            530",
                            }));
}
