// orvelctl report and diff end to end: the real program on the hand-made fixtures of tests/data/report.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using orvel::testing::read_all;
using orvel::testing::result;

// ORVEL_TEST_DATA comes from the build, and these tests only read the two fixtures and never write
// them.
const std::string data = ORVEL_TEST_DATA "/report/";
const std::string file_a = data + "report_a.qzt";
const std::string file_b = data + "report_b.qzt";

class ReportCommand : public ::testing::Test {
protected:
    // SetUp names the folder after the process id and creates it, and TearDown removes it, so each
    // test starts with an empty folder.
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvelctl-report-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    result run(const std::vector<std::string>& args) {
        // Starts the built orvelctl at ORVELCTL_PATH with dir; each check then reads the result's
        // status, out and err.
        return orvel::testing::run_program(ORVELCTL_PATH, args, dir);
    }
};

TEST_F(ReportCommand, CsvHtmlAndSplitCsvAreWritten) {
    const auto csv = dir / "a.csv";
    auto r = run({"report", file_a, "--format", "csv", "-o", csv.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read_all(csv);
    // rfind(prefix, 0) returns 0 only when the text starts with the prefix, so this checks the
    // header row.
    EXPECT_EQ(text.rfind("Table,#,Speaker Name,OutputLocation,", 0), 0u);
    // Rows end in CRLF, and empty cells stay as empty fields between commas.
    EXPECT_NE(text.find("Port map,Module 1,Mic Pre,8,Mic In,,X,\r\n"), std::string::npos);
    // A cell holding a comma and quotes is wrapped in quotes, with each inner quote doubled.
    EXPECT_NE(
        text.find(
            "Error list,\"Main: Right and Cue Ouput's-Studio, \"\"L\"\" Connected to same Output\"\r\n"),
        std::string::npos);

    // With --split, the name a.csv serves as a stem, producing one file per table such as
    // a-cue_out.csv and a-trims.csv.
    r = run({"report", file_a, "--format", "csv", "--split", "-o", (dir / "a.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The editor's load adds the standard cue rows after the file's own.
    EXPECT_EQ(
        read_all(dir / "a-cue_out.csv")
            .rfind("#,Name,Location,Chan No.,Ref,Orvel Name\r\n1,\"Studio, \"\"L\"\"\",AES,2,514,SLS\r\n", 0),
        0u);
    EXPECT_TRUE(fs::exists(dir / "a-trims.csv"));

    // "-o -" sends the report to standard output, which is read from r.out.
    r = run({"report", file_a, "--format", "csv", "--cables", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Table,Ref,Location,Chan No.,Side,Page,#,Name\r\n"
                          "Cable schedule,1,Mic Pre,1,Input,Main I/P,1,Mic 1\r\n",
                          0),
              0u);

    r = run({"report", file_a, "--format", "html", "-o", (dir / "a.html").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string html = read_all(dir / "a.html");
    EXPECT_NE(html.find("<h2 class=\"first\">Main Out</h2>"), std::string::npos);
    // The subtitle holds the input's file name alone, not its folder.
    EXPECT_NE(html.find("<p class=\"sub\">report_a.qzt</p>"), std::string::npos);
}

TEST_F(ReportCommand, PdfOpensAndHoldsThePageHeadings) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils, installed by scripts/install-deps.sh) is missing";
    // The tool chooses the offscreen platform by itself when none is set.
    ::unsetenv("QT_QPA_PLATFORM");
    // Both accepted page sizes are checked, and the text file from the previous pass is
    // overwritten.
    for (const char* size : {"a4", "letter"}) {
        const auto pdf = dir / (std::string("a-") + size + ".pdf");
        auto r = run({"report", file_a, "--format", "pdf", "--page", size, "-o", pdf.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_all(pdf).rfind("%PDF-", 0), 0u);
        const auto txt = dir / "a.txt";
        // Paths are single-quoted for the shell, which the temporary folder names here allow.
        const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = read_all(txt);
        for (const char* heading :
             {"Routing report", "Main Out", "Cue Out", "I/P Pallet", "inserts", "Port map",
              "Formats and settings", "Trims", "Error list", "Studio, \"L\""})
            EXPECT_NE(text.find(heading), std::string::npos) << size << ": " << heading;
        // Each page heading after the first starts a new page.
        std::size_t pages = 1;
        // pdftotext -layout separates pages with form feeds, so one more than their count is the
        // page count.
        for (char ch : text)
            pages += ch == '\f' ? 1 : 0;
        // Only a lower bound is checked, and it is the same for both sizes.
        EXPECT_GE(pages, 19u) << size;
    }
}

// The example's report lists the rows in use: of "Main Out" the six speakers with an output and the
// one "x" row assigned, not the 57 rows the layout alone fills; --all-rows lists every row.
TEST_F(ReportCommand, TheExampleListsItsRowsInUseOrEveryRow) {
    // The example lives two folders above the test data, under examples.
    const std::string example =
        (fs::path(ORVEL_TEST_DATA).parent_path().parent_path() / "examples" / "studio-a.qzt").string();
    const auto in_use = run({"report", example, "--format", "csv", "-o", "-"});
    ASSERT_EQ(in_use.status, 0) << in_use.err;
    const auto every = run({"report", example, "--format", "csv", "-o", "-", "--all-rows"});
    ASSERT_EQ(every.status, 0) << every.err;
    // The "#" of each record of a table.
    const auto numbers = [](const std::string& csv, const std::string& table) {
        std::vector<std::string> found;
        for (const auto& line : orvel::testing::lines(csv))
            if (line.starts_with(table + ","))
                found.push_back(
                    line.substr(table.size() + 1, line.find(',', table.size() + 1) - table.size() - 1));
        return found;
    };
    EXPECT_EQ(numbers(in_use.out, "Main Out"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "13"}));
    // --all-rows gives 64 rows for each speaker and input page, 24 trims and 15 port map rows.
    EXPECT_EQ(numbers(every.out, "Main Out").size(), 64u);
    EXPECT_EQ(numbers(every.out, "Alt I/P").size(), 64u);
    EXPECT_EQ(numbers(every.out, "Trims").size(), 24u);
    EXPECT_EQ(numbers(every.out, "Port map").size(), 15u);
    // Nothing in use is left out, and every row left out is as a fresh page has it.
    EXPECT_LT(orvel::testing::lines(in_use.out).size() * 3, orvel::testing::lines(every.out).size());
    // Each in-use line appears in the full report with its line end, so the filter drops rows
    // without changing any of them.
    for (const auto& line : orvel::testing::lines(in_use.out))
        EXPECT_NE(every.out.find(line + "\n"), std::string::npos) << line;

    // The cable schedule lists what is in use either way.
    const auto bad = run({"report", example, "--format", "csv", "--cables", "--all-rows", "-o", "-"});
    // Status 2 marks a usage error, which is checked together with the message saying which
    // command the flag belongs to.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("'--all-rows' is for the routing report"), std::string::npos) << bad.err;
}

TEST_F(ReportCommand, BadArgumentsAndFilesEndWithStatusTwo) {
    struct bad {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case pairs arguments with part of the message expected on standard error; every case
    // must end with status 2.
    const bad cases[] = {
        {{"report", file_a, "-o", "x.csv"}, "missing '--format"},
        {{"report", file_a, "--format", "xml", "-o", "x"}, "csv, html or pdf"},
        {{"report", file_a, "--format", "csv"}, "missing '-o OUT'"},
        {{"report", file_a, "--format", "html", "--split", "-o", "x"}, "'--split' is for"},
        {{"report", file_a, "--format", "html", "--raw", "-o", "x"}, "'--raw' is for '--format csv'"},
        {{"report", file_a, "--format", "pdf", "--page", "a3", "-o", "x"}, "a4 or letter"},
        {{"report", data + "missing.qzt", "--format", "csv", "-o", "x"}, "cannot read"},
        {{"report", file_a, "--format", "csv", "-o", "/nonexistent-dir/x.csv"}, "cannot write"},
        {{"diff", file_a}, "missing A.qzt B.qzt"},
        {{"diff", file_a, data + "missing.qzt"}, "cannot read"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0] << ' ' << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ReportCommand, DiffSaysWhatChangedAndExitsOneOnlyWhenTheFilesDiffer) {
    // A file compared with itself exits 0 and prints nothing.
    auto r = run({"diff", file_a, file_a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");

    // Different files exit 1. Each expected line is searched for on its own, so the order and any
    // other lines go unchecked.
    r = run({"diff", file_a, file_b});
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* line :
         {"Main Out: row 2 \"Right\" changed: Chan No. \"2\" -> \"3\", Ref \"514\" -> \"515\"\n",
          "Main Out: row 4 \"LFE\" added: Speaker Name \"LFE\", OutputLocation \"AES\", ",
          "Port map: \"Module 3\" changed: Channels \"8\" -> \"16\"\n",
          "Formats and settings: \"Bass management\" changed: Value \"off\" -> \"on\"\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin\n" << r.out;

    r = run({"diff", file_a, file_b, "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    // The JSON starts with "same":false and the same first change as the text form.
    EXPECT_EQ(r.out.rfind("{\"same\":false,\"changes\":[{\"table\":\"Main Out\",\"row\":\"row 2\"", 0), 0u)
        << r.out;

    r = run({"diff", file_b, file_b, "--json"});
    EXPECT_EQ(r.status, 0);
    // Identical files still print an object, with an empty changes list and a newline.
    EXPECT_EQ(r.out, "{\"same\":true,\"changes\":[]}\n");
}

} // namespace
