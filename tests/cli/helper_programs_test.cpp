// orvelctl hands the network commands and the PDF report to its helper programs. Each helper must be
// found both beside orvelctl (the build tree) and in the libexec folder of an installed layout, and a
// missing helper must fail that command alone, saying which program is missing.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using namespace orvel::testing;

const std::string fixture = ORVEL_TEST_DATA "/orvelctl_small.qzt";

class HelperPrograms : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvelctl-helpers-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// orvelctl laid out as the package installs it under `dir`/usr, with the helpers asked for.
    std::string install(const std::vector<std::string>& helpers) {
        const fs::path prefix = dir / "usr";
        const fs::path program = prefix / ORVELCTL_INSTALL_BINDIR / "orvelctl";
        place(ORVELCTL_PATH, program);
        for (const auto& helper : helpers)
            place(helper, prefix / ORVELCTL_INSTALL_HELPERDIR / fs::path(helper).filename());
        return program.string();
    }

    static void place(const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        // A copy, not a symbolic link: the program finds its helpers from where it really is.
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }

    void expect_helpers_run(const std::string& orvelctl, const std::string& name) {
        const fs::path work = dir / name;
        fs::create_directories(work);
        sim_process sim(work, {});
        ASSERT_NE(sim.port(), 0);
        auto r = run_program(orvelctl,
                             {"discover", "--target", "127.0.0.1", "--port", std::to_string(sim.port()),
                              "--local-port", "0", "--wait", "300"},
                             work);
        EXPECT_EQ(r.status, 0) << orvelctl << ": " << r.err;
        EXPECT_EQ(lines(r.out).size(), 1u) << r.out;

        const auto pdf = work / "report.pdf";
        r = run_program(orvelctl, {"report", fixture, "--format", "pdf", "-o", pdf.string()}, work);
        EXPECT_EQ(r.status, 0) << orvelctl << ": " << r.err;
        EXPECT_EQ(read_all(pdf).rfind("%PDF-", 0), 0u) << orvelctl;
    }
};

} // namespace

TEST_F(HelperPrograms, FoundInTheBuildTreeAndInAnInstalledLayout) {
    expect_helpers_run(ORVELCTL_PATH, "build");
    expect_helpers_run(install({ORVELCTL_LINK_PATH, ORVELCTL_PDF_PATH}), "installed");
}

TEST_F(HelperPrograms, AMissingHelperFailsOnlyItsCommands) {
    const std::string orvelctl = install({});
    struct missing_case {
        std::vector<std::string> args;
        const char* helper;
    };
    const missing_case cases[] = {
        {{"discover", "--target", "127.0.0.1", "--port", "9", "--local-port", "0", "--wait", "50"},
         "orvelctl-link"},
        {{"report", fixture, "--format", "pdf", "-o", (dir / "x.pdf").string()}, "orvelctl-pdf"},
    };
    for (const auto& c : cases) {
        auto r = run_program(orvelctl, c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "orvelctl " + c.args[0] + ": the helper program " + c.helper +
                             " is not installed beside orvelctl\n");
    }
    // What orvelctl does itself still works: help, and the file commands.
    EXPECT_EQ(run_program(orvelctl, {"discover", "--help"}, dir).status, 0);
    auto r = run_program(orvelctl, {"check", fixture}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(lines(r.out).size(), 5u); // two clash lines and three findings
    r = run_program(orvelctl, {"report", fixture, "--format", "html", "-o", "-"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
}
