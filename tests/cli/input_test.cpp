// What the file commands do with an input they cannot read whole: each reads its file once, and a read
// that fails (an I/O error, a file past the size limit) ends the command with status 2 before anything
// is printed or written.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "files/read_file.h"

#include "commands.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using orvel::testing::read_all;

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvelctl-input-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // One clash, so that check has something to print.
        std::ofstream(dir / "in.qzt") << "[Cue Outputs]\n\tA\tAES\t1\t513\n\tB\tAES\t2\t513\n";
    }
    void TearDown() override {
        orvel::files::fail_reads_after(-1);
        fs::remove_all(dir);
    }

    struct outcome {
        int status;
        std::string out, err, written, input;
    };

    // Runs a command whose arguments may name "IN" and "OUT" (OUT starts as "old").
    outcome run(std::vector<std::string> args) {
        const auto out_file = dir / "out";
        std::ofstream(out_file) << "old";
        for (auto& a : args) {
            if (a == "IN") a = (dir / "in.qzt").string();
            if (a == "OUT") a = out_file.string();
        }
        std::ostringstream out, err;
        const int status = orvel::cli::run(args, out, err);
        return {status, out.str(), err.str(), read_all(out_file), read_all(dir / "in.qzt")};
    }

    fs::path dir;
};

const std::vector<std::vector<std::string>> commands = {
    {"check", "IN"}, {"save", "IN", "OUT"}, {"save", "IN", "IN"},
    {"show", "IN"},  {"blocks", "IN"},      {"report", "IN", "--format", "csv", "-o", "OUT"},
};

TEST_F(Input, ReadOnceAndWhatWasReadIsLoaded) {
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const std::string before = read_all(dir / "in.qzt");
        const auto clean = run(args);
        std::ofstream(dir / "in.qzt") << before;
        // Every read after the first fails: a second read of the file would load nothing.
        orvel::files::fail_reads_after(1);
        const auto once = run(args);
        orvel::files::fail_reads_after(-1);
        EXPECT_EQ(once.status, clean.status);
        EXPECT_EQ(once.out, clean.out);
        EXPECT_EQ(once.written, clean.written);
        EXPECT_EQ(once.input, clean.input);
        std::ofstream(dir / "in.qzt") << before;
    }
}

TEST_F(Input, AFailedReadEndsWithStatusTwoAndNothingDone) {
    const std::string in = (dir / "in.qzt").string();
    const std::string before = read_all(in);
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args.back());
        orvel::files::fail_reads_after(0);
        const auto r = run(args);
        orvel::files::fail_reads_after(-1);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.written, "old");
        EXPECT_NE(r.err.find("cannot read '" + in + "': " + std::strerror(EIO)), std::string::npos) << r.err;
        EXPECT_EQ(r.input, before);
    }
}

TEST_F(Input, AFilePastTheSizeLimitIsRefused) {
    fs::resize_file(dir / "in.qzt", orvel::files::max_input_bytes + 1);
    const auto r = run({"save", "IN", "OUT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.written, "old");
    EXPECT_NE(r.err.find("it is larger than 64 MB"), std::string::npos) << r.err;
}

} // namespace
