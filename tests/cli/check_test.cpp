// "orvelctl check" over small setup files whose error lists were worked out by hand from the rules of
// the sweep: which pages are walked and compared, the wording of each line, and the order of the lines.
// The clash lines are as they always were; the findings of the files follow them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "commands.h"

namespace fs = std::filesystem;

namespace {

using lines = std::vector<std::string>;

// what labels the case in failure traces. file is the setup text, written exactly as given.
// expected holds the clash lines in output order.
struct check_case {
    const char* what;
    const char* file;
    lines expected;
    /// What the blocks would carry that these pages do not show, after the clash lines.
    lines findings = {};
};

// clang-format off
const check_case cases[] = {
    {"no assignments", "[Flags]\nBass.M\tfalse\n", {}},

    {"page names from the file, speakers share, unnamed rows and letter case",
     "[Main Speakers]\n<Name>\tMon\n<Format>\t2\n"
     "513\tLeft\tAES\t1\t513\n"
     "\tL.rear\t\t\t\n"
     "\t\t\t\tA:70\n"
     "[Alt Speakers]\n<Name>\tAlt\n\tLeft\tX\t1\t513\n"
     "[CUE OUTPUTS]\n"
     "\tStudio L\tAES\t1\t513\n"
     "\tStudio R\tAES\t2\ta:70\n"
     "\t\tAES\t3\t513\n"
     "[Meters]\n\tMeter Left\tAES\t4\t0\n\tMeter Lb\tAES\t5\t0\n",
     {"Mon: Left and Cue Ouput's-Studio L Connected to same Output",
      "Alt: Left and Cue Ouput's-Studio L Connected to same Output",
      "Cue Ouput's: Studio L and Mon-Left Connected to same Output",
      "Cue Ouput's: Studio L and Alt-Left Connected to same Output",
      ": Meter Left and -Meter Lb Connected to same Output",
      ": Meter Lb and -Meter Left Connected to same Output"},
     {"Cue Out row 2 Studio R: Ref a:70 is no channel of the port map, the row says AES 2",
      "Cue Out row 3: Ref 513 is AES 1, the row says AES 3",
      "Meter's row 1 Meter Left: Ref 0 is sent as no port, the row says AES 4",
      "Meter's row 2 Meter Lb: Ref 0 is sent as no port, the row says AES 5"}},

    {"a last field keeps its spaces; downmix, stereo mix, param and talkback pages",
     "[Main Speakers]\n"
     "\t Left \tAES\t1\t 600\n"
     "\tRight\tAES\t2\t600\t\n"
     "\tC\tAES\t3\t601 \n"
     "[DMix]\n\tDM L\tA\t1\t600\n\n\tDM R\tA\t1\t601\n"
     "[SMix]\n\tSM L\tA\t1\t601 \n"
     "[Param]\n\tP1\t\t\t600\n\tP2\t\t\tA:1\n"
     "[T/B Out]\n\tTB\tx\t1\ta:1\n"
     "[Main]\n\tIn1\tx\t1\t600\n\tIn2\tx\t1\t600\n",
     {"Main: Right and DownMix-DM L Connected to same Output",
      "Main: Right and DMix Param-P1 Connected to same Output",
      "Main: C and DownMix-SM L Connected to same Output",
      "T/B Ouput's: TB and DMix Param-P2 Connected to same Output",
      "DownMix: DM L and Main-Right Connected to same Output",
      "DownMix: DM L and DMix Param-P1 Connected to same Output",
      "DownMix: SM L and Main-C Connected to same Output",
      "DMix Param: P1 and Main-Right Connected to same Output",
      "DMix Param: P1 and DownMix-DM L Connected to same Output",
      "DMix Param: P2 and T/B Ouput's-TB Connected to same Output"},
     {"Main Out row 1 Left: Ref  600 is Madi Coax 8, the row says AES 1",
      "Main Out row 2 Right: Ref 600 is Madi Coax 8, the row says AES 2",
      "Main Out row 3 C: Ref 601  is Madi Coax 9, the row says AES 3"}},

    {"a page against itself and the speaker pages, matches in row order",
     "[Mini Speakers]\n\tM1\t\t\t700\n"
     "[Cue Outputs]\n\tC0\t\t\t700\n\tC1\t\t\t700\n\tC2\t\t\t700\n",
     {"Mini: M1 and Cue Ouput's-C0 Connected to same Output",
      "Mini: M1 and Cue Ouput's-C1 Connected to same Output",
      "Mini: M1 and Cue Ouput's-C2 Connected to same Output",
      "Cue Ouput's: C0 and Mini-M1 Connected to same Output",
      "Cue Ouput's: C0 and Cue Ouput's-C1 Connected to same Output",
      "Cue Ouput's: C0 and Cue Ouput's-C2 Connected to same Output",
      "Cue Ouput's: C1 and Mini-M1 Connected to same Output",
      "Cue Ouput's: C1 and Cue Ouput's-C0 Connected to same Output",
      "Cue Ouput's: C1 and Cue Ouput's-C2 Connected to same Output",
      "Cue Ouput's: C2 and Mini-M1 Connected to same Output",
      "Cue Ouput's: C2 and Cue Ouput's-C0 Connected to same Output",
      "Cue Ouput's: C2 and Cue Ouput's-C1 Connected to same Output"}},

    {"input pages, pallet and inserts take no part",
     "[Main Speakers]\n\tLeft\t\t\t800\n"
     "[Main]\n\tI1\t\t\t800\n\tI2\t\t\t800\n"
     "[Alt]\n\tA1\t\t\t800\n"
     "[Cue In]\n\tQ\t\t\t800\n"
     "[T/B In]\n\tT\t\t\t800\n"
     "[Inserts]\n\t1\t\t\t800\t\t\t800\n"
     "[Pallet]\n\tP\tMono\tC\t\t\t800\t1\n",
     {}},

    {"bass management renames rows 10 and 11 of a speaker page read before it",
     "[Main Speakers]\n"
     "\tLeft\n\tL.rear\n\tCentre\n\tR.rear\n\tRight\n\tLs\n\tRs\n\tLFE\n\tL Top F\n\tR Top F\n"
     "\tL Top B\t\t\t900\n\tR Top B\n"
     "[Flags]\nBass.M\tTrue\n"
     "[Cue Outputs]\n\tCue\t\t\t900\n",
     {"Main: Lbm and Cue Ouput's-Cue Connected to same Output",
      "Cue Ouput's: Cue and Main-Lbm Connected to same Output"}},

    {"bass management read before the rows keeps their names; \"True \" is not True",
     "[Flags]\nBass.M\tTRUE\n"
     "[Main Speakers]\n"
     "\tLeft\n\tL.rear\n\tCentre\n\tR.rear\n\tRight\n\tLs\n\tRs\n\tLFE\n\tL Top F\n\tR Top F\n"
     "\tTen\t\t\t900\n\tEleven\t\t\t901\n"
     "[Mini Speakers]\n"
     "\tLeft\n\tL.rear\n\tCentre\n\tR.rear\n\tRight\n\tLs\n\tRs\n\tLFE\n\tL Top F\n\tR Top F\n"
     "\tTen\t\t\t901\n\tEleven\n"
     "[Flags]\nBass.M\tTrue \nBass.M\ttrue\n"
     "[Alt Speakers]\n"
     "\tLeft\n\tL.rear\n\tCentre\n\tR.rear\n\tRight\n\tLs\n\tRs\n\tLFE\n\tL Top F\n\tR Top F\n"
     "\tTen\t\t\t900\n\tEleven\n"
     "[Cue Outputs]\n\tCue\t\t\t900\n\tCue2\t\t\t901\n",
     {"Main: Lbm and Cue Ouput's-Cue Connected to same Output",
      "Main: Rbm and Cue Ouput's-Cue2 Connected to same Output",
      "Alt: Ten and Cue Ouput's-Cue Connected to same Output",
      "Mini: Lbm and Cue Ouput's-Cue2 Connected to same Output",
      "Cue Ouput's: Cue and Main-Lbm Connected to same Output",
      "Cue Ouput's: Cue and Alt-Ten Connected to same Output",
      "Cue Ouput's: Cue2 and Main-Rbm Connected to same Output",
      "Cue Ouput's: Cue2 and Mini-Lbm Connected to same Output"}},

    {"a \"<Name>\" line names any page, kept as read: empty, spaced or with a tab",
     "[Main Speakers]\n<Name>\n\tL\t\t\t5\n"
     "[Alt Speakers]\n<name>\t  Mon\tB \n\tA\t\t\t5\n"
     "[Meters]\n<NAME>\tMtr\n\tM1\t\t\t5\n"
     "[Param]\n<Name>\tPX\n\tP\t\t\t5\n",
     {": L and Mtr-M1 Connected to same Output",
      ": L and PX-P Connected to same Output",
      "  Mon\tB : A and Mtr-M1 Connected to same Output",
      "  Mon\tB : A and PX-P Connected to same Output",
      "Mtr: M1 and -L Connected to same Output",
      "Mtr: M1 and   Mon\tB -A Connected to same Output",
      "Mtr: M1 and PX-P Connected to same Output",
      "PX: P and -L Connected to same Output",
      "PX: P and   Mon\tB -A Connected to same Output",
      "PX: P and Mtr-M1 Connected to same Output"}},

    {"references compare as whole texts: the \"A:\" prefix counts, a lone space is a reference",
     "[Cue Outputs]\n\tC0\t\t\t70\n\tC1\t\t\tA:70\n\tC2\t\t\ta:70\n\tC3\t\t\t \n\tC4\t\t\t \n"
     "[Cue Outputs] \n\tC5\t\t\t70\n"
     "[SMix]\n\tS\t\t\t 70\n",
     {"Cue Ouput's: C1 and Cue Ouput's-C2 Connected to same Output",
      "Cue Ouput's: C2 and Cue Ouput's-C1 Connected to same Output",
      "Cue Ouput's: C3 and Cue Ouput's-C4 Connected to same Output",
      "Cue Ouput's: C4 and Cue Ouput's-C3 Connected to same Output"},
     {"D.Mix row 11 S: Ref  70 is not sent: the I/O map carries rows 1 to 10"}},

    {"stereo-mix rows without a downmix section follow the layout rows and meet every page",
     "[SMix]\n\tS\t\t\t9\n"
     "[Meters]\n\tMe\t\t\t9\n"
     "[Main Speakers]\n\tL\t\t\t9\n"
     "[Cue Outputs]\n\tC\t\t\t9\n",
     {"Main: L and Cue Ouput's-C Connected to same Output",
      "Main: L and -Me Connected to same Output",
      "Main: L and DownMix-S Connected to same Output",
      "Cue Ouput's: C and Main-L Connected to same Output",
      "Cue Ouput's: C and -Me Connected to same Output",
      "Cue Ouput's: C and DownMix-S Connected to same Output",
      ": Me and Main-L Connected to same Output",
      ": Me and Cue Ouput's-C Connected to same Output",
      ": Me and DownMix-S Connected to same Output",
      "DownMix: S and Main-L Connected to same Output",
      "DownMix: S and Cue Ouput's-C Connected to same Output",
      "DownMix: S and -Me Connected to same Output"},
     {"D.Mix row 11 S: Ref 9 is not sent: the I/O map carries rows 1 to 10"}},
};
// clang-format on

class Check : public ::testing::Test {
protected:
    // The folder is named by process id, so separate test processes never write to each other's
    // setup.qzt.
    fs::path dir = fs::temp_directory_path() / ("orvelctl-check-" + std::to_string(::getpid()));

    // The folder is created before each test and removed after it, with everything inside it.
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Every call writes to the same path and replaces the previous file. Binary mode keeps "\n" as
    // written, with no CRLF translation on any platform.
    std::string write(const std::string& text) {
        auto p = dir / "setup.qzt";
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // getline drops each "\n" and keeps a final line that has none. Empty text gives an empty
    // list.
    static lines split(const std::string& text) {
        lines v;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    }
};

TEST_F(Check, ListsTheClashesOfEachFileInSweepOrder) {
    // All cases run in one test. SCOPED_TRACE names the case on each failure so the other cases
    // still report.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out, err;
        const int status = orvel::cli::run({"check", write(c.file)}, out, err);
        // The findings come after the clash lines in the expected output.
        lines all = c.expected;
        all.insert(all.end(), c.findings.begin(), c.findings.end());
        EXPECT_EQ(split(out.str()), all);
        // Status is 0 only when there is nothing at all to report, and 1 as soon as one line is
        // printed.
        EXPECT_EQ(status, all.empty() ? 0 : 1);
        EXPECT_EQ(err.str(), "");
    }
}

// The clash lines of the rows read before the stop are still printed. The status is 2 and two
// lines go to err, while meter M is never compared.
TEST_F(Check, AFileThatStopsLoadingIsCheckedAsFarAsItWasRead) {
    // A "Module" line naming a row the port map does not have stops the load at that line.
    const std::string file = write("[Cue Outputs]\n\tA\t\t\t5\n\tB\t\t\t5\n"
                                   "[Module Names]\nModule\t15\tx\n"
                                   "[Meters]\n\tM\t\t\t5\n");
    std::ostringstream out, err;
    EXPECT_EQ(orvel::cli::run({"check", file}, out, err), 2);
    EXPECT_EQ(split(out.str()), (lines{"Cue Ouput's: A and Cue Ouput's-B Connected to same Output",
                                       "Cue Ouput's: B and Cue Ouput's-A Connected to same Output"}));
    EXPECT_EQ(split(err.str()), (lines{"An OutOfBounds Exception error has occurred!",
                                       "orvelctl check: '" + file + "' stops loading part way"}));
}

/// Counts the lines written to it and keeps only the last one.
class line_counter : public std::streambuf {
public:
    // No buffer is ever set, so every character written reaches overflow one at a time. Only two
    // lines are ever held, however many are written.
    std::size_t lines = 0;
    std::string last;

protected:
    int_type overflow(int_type ch) override {
        // eof is a flush request rather than a character, and returning not_eof reports it as a
        // success.
        if (ch == traits_type::eof()) return traits_type::not_eof(ch);
        if (ch == '\n') {
            ++lines;
            // The finished line moves into last and current_ starts empty. A final line with no
            // "\n" is neither counted nor kept.
            last.swap(current_);
            current_.clear();
        } else {
            current_ += static_cast<char>(ch);
        }
        return ch;
    }

private:
    std::string current_;
};

// As the editor's list: 1000 lines, then how many more there are. --all prints every one.
TEST_F(Check, PrintsTheEditorsListOrWithAllEveryLine) {
    // 34 cue outputs on one reference: 34 x 33 lines.
    std::string text = "[Cue Outputs]\n";
    // With 34 rows, each row meets the 33 others, giving 1122 clash lines. Rows 11 to 34 add 24
    // findings, for 1146 lines in all.
    for (int k = 0; k < 34; ++k)
        text += "\tC" + std::to_string(k) + "\t\t\t513\n";
    const std::string file = write(text);
    for (const bool all : {false, true}) {
        std::vector<std::string> args{"check", file};
        if (all) args.emplace_back("--all");
        std::ostringstream out, err;
        // The status is 1 whether the list is cut or printed in full.
        EXPECT_EQ(orvel::cli::run(args, out, err), 1);
        const lines got = split(out.str());
        // The clash lines, then a finding for each row past the ten the I/O map carries.
        ASSERT_EQ(got.size(), all ? 1122u + 24u : 1001u);
        // Without --all, the 1000 lines are followed by "... and 146 more", and 146 is 1146 minus
        // 1000. This shows that findings count toward the limit too.
        EXPECT_EQ(got.back(),
                  all ? "Cue Out row 34 C33: Ref 513 is not sent: the I/O map carries rows 1 to 10"
                      : "... and 146 more");
        EXPECT_EQ(err.str(), "");
    }
}

// The output goes to line_counter rather than a string stream, so about a million lines are
// counted without being stored.
TEST_F(Check, PrintsEveryLineOfAHugeListAsItIsFound) {
    // 1000 cue outputs on one reference: each meets the 999 others, far past the editor's list.
    std::string text = "[Cue Outputs]\n";
    for (int k = 0; k < 1000; ++k)
        text += "\tC" + std::to_string(k) + "\t\t\t513\n";
    line_counter counter;
    std::ostream out(&counter);
    std::ostringstream err;
    // With 1000 rows, each meets 999 others, giving 999000 clash lines. Rows 11 to 1000 add 990
    // findings.
    EXPECT_EQ(orvel::cli::run({"check", write(text), "--all"}, out, err), 1);
    // Then a finding for each row past the ten the I/O map carries.
    EXPECT_EQ(counter.lines, 999000u + 990u);
    // The last line is the finding for the last row, so the findings follow every clash line.
    EXPECT_EQ(counter.last, "Cue Out row 1000 C999: Ref 513 is not sent: the I/O map carries rows 1 to 10");
    EXPECT_EQ(err.str(), "");
}

} // namespace
