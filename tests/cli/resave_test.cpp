// orvelctl save over the hand-made setup files of tests/data/setup/resave: the file it writes is the one
// "Save File" writes after start-up has loaded the input, whatever the input's line ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "commands.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using orvel::testing::read_all;

// Replaces each LF with eol, so one LF fixture yields LF, CRLF and CR inputs; for example, "a\nb"
// with "\r" gives "a\rb".
std::string with_line_ends(const std::string& text, const std::string& eol) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += eol;
        else
            out += c;
    }
    return out;
}

// Calls orvel::cli::run in this process rather than the built program, and compares the saved
// bytes with the expected files.
TEST(OrvelctlResave, WritesWhatSaveFileWrites) {
    const fs::path data = fs::path(ORVEL_TEST_DATA) / "setup";
    const fs::path dir = fs::temp_directory_path() / ("orvelctl-resave-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // clang-format off
    const struct { const char* name; const char* expected; int status; } cases[] = {
        {"header_only",  "saved_defaults.qzt",           0},
        {"mixed_case",   "resave/mixed_case.expected",   0},
        {"short_lines",  "resave/short_lines.expected",  0},
        {"out_of_order", "resave/out_of_order.expected", 0},
        {"unassigned",   "resave/unassigned.expected",   0},
        {"bad_module",   nullptr,                        2},  // stops part way: nothing written
        {"odd_lines",    "resave/odd_lines.expected",    0},
    };
    // clang-format on
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        for (const auto& c : cases) {
            // LF is the case where eol[0] is '\n'. Otherwise a second character marks "\r\n" and
            // its absence marks "\r".
            SCOPED_TRACE(std::string(c.name) + (eol[0] == '\n' ? " LF" : eol[1] ? " CRLF" : " CR"));
            const auto in = dir / (std::string(c.name) + ".qzt");
            // The file is written in binary, so the chosen line ends reach it unchanged.
            std::ofstream(in, std::ios::binary)
                << with_line_ends(read_all(data / "resave" / (std::string(c.name) + ".qzt")), eol);
            const auto out = dir / "out.qzt";
            // Removing the previous output lets a failing case prove that nothing was written,
            // instead of finding an older file.
            fs::remove(out);
            std::ostringstream sout, serr;
            EXPECT_EQ(orvel::cli::run({"save", in.string(), out.string()}, sout, serr), c.status)
                << serr.str();
            if (c.expected) {
                EXPECT_EQ(read_all(out), read_all(data / c.expected));
            } else {
                EXPECT_FALSE(fs::exists(out));
            }
            // save prints nothing to standard output, whether it succeeds or fails.
            EXPECT_EQ(sout.str(), "");
        }
    }
    fs::remove_all(dir);
}

} // namespace
