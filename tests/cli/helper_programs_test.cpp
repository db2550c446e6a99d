// orvelctl hands the network commands and the PDF report to its helper programs. Each helper must be
// found both beside orvelctl (the build tree) and in the libexec folder of an installed layout, and a
// missing helper must fail that command alone, saying which program is missing. An orvelctl that cannot
// tell its own path never looks in the working folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "helper_programs.h"
#include "process_support.h"

namespace fs = std::filesystem;

// The address sanitizer's runtime reads its options and ends the program through /proc.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_SANITIZED_TEST 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_SANITIZED_TEST 1
#endif
#endif

namespace {

#ifdef ORVEL_SANITIZED_TEST
constexpr bool sanitized_build = true;
#else
constexpr bool sanitized_build = false;
#endif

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

// Without /proc (a chroot, a sandbox) orvelctl cannot tell where it is. A helper planted in the working
// folder, or where the build-tree layout would put it relative to there, must never run: only the
// absolute install folder is looked in.
TEST_F(HelperPrograms, WithoutItsOwnPathTheWorkingFolderIsNeverLookedIn) {
    const fs::path work = dir / "work";
    const fs::path ran = dir / "ran";
    const std::string planted = "#!/bin/sh\ntouch " + ran.string() + "\n";
    for (const fs::path& p :
         {work / orvel::cli::link_helper, work / ".." / "libexec" / "orvel" / orvel::cli::link_helper,
          work / "bin" / orvel::cli::link_helper}) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << planted;
        fs::permissions(p, fs::perms::owner_all);
    }
    const std::string installed = orvel::cli::helper_install_folder() + "/" + orvel::cli::link_helper;
    const std::string expected = ::access(installed.c_str(), X_OK) == 0 ? installed : std::string();

    const fs::path before = fs::current_path();
    fs::current_path(work);
    for (const char* program : {"", "orvelctl", "./orvelctl", "bin/orvelctl"}) {
        SCOPED_TRACE(program);
        EXPECT_EQ(orvel::cli::find_helper(program, orvel::cli::link_helper), expected);
    }
    fs::current_path(before);

    // The real program in a mount namespace of its own, with an empty /proc.
    if (::geteuid() != 0 || !expected.empty()) GTEST_SKIP() << "needs root and no installed helper";
    if (sanitized_build) GTEST_SKIP() << "the sanitizers' runtime reads its options and ends in /proc";
    const std::string script = "mount -t tmpfs none /proc && cd '" + work.string() + "' && exec '" +
                               ORVELCTL_PATH +
                               "' discover --target 127.0.0.1 --port 9 --local-port 0 --wait 50";
    const auto r = run_program("/usr/bin/unshare",
                               {"--mount", "--propagation", "private", "/bin/sh", "-c", script}, dir);
    if (r.err.find("unshare:") == 0) GTEST_SKIP() << r.err;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_FALSE(fs::exists(ran));
    const std::string said = "orvelctl discover: the helper program orvelctl-link is not in " +
                             orvel::cli::helper_install_folder() +
                             " (orvelctl cannot tell its own folder: is /proc mounted?)\n";
    EXPECT_EQ(r.err, said);
}
