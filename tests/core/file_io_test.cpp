// Whole-file reads and atomic saves against what a folder may hold in the target's place.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/read_file.h"
#include "files/text_lines.h"
#include "files/write_file.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::slurp;
using orvel::testing::temp_dir;
using orvel::testing::write;
using namespace orvel;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What is at the target's place decides: a regular file (or a link to one) is replaced keeping its mode;
// anything else that exists, and a read-only file, is refused and left as it was. No temporary file is
// ever left behind.
TEST(WriteFileAtomic, ReplacesOnlyWritableRegularFiles) {
    // clang-format off
    const struct {
        const char* name;
        std::function<void(const fs::path& target, const fs::path& dir)> make;
        const char* why;            // empty: written
        std::vector<std::string> after;
    } cases[] = {
        {"absent",          [](auto&, auto&) {},                                   "", {"t"}},
        {"plain file",      [](auto& t, auto&) { write(t, "old"); },                 "", {"t"}},
        {"link to file",    [](auto& t, auto& d) { write(d / "f", "old"); fs::create_symlink("f", t); },
                                                                                   "", {"f", "t"}},
        {"folder",          [](auto& t, auto&) { fs::create_directory(t); },          "it is not a regular file", {"t"}},
        {"fifo",            [](auto& t, auto&) { ::mkfifo(t.c_str(), 0644); },        "it is not a regular file", {"t"}},
        {"link to folder",  [](auto& t, auto& d) { fs::create_directory(d / "f"); fs::create_symlink("f", t); },
                                                                                   "it is not a regular file", {"f", "t"}},
        {"read-only",       [](auto& t, auto&) { write(t, "old"); fs::permissions(t, fs::perms::owner_read); },
                                                                                   "it is read-only", {"t"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const auto target = dir.path() / "t";
        c.make(target, dir.path());
        const auto type_before = fs::symlink_status(target).type();
        std::string why = "unset";
        const bool written = files::write_file_atomic(target.string(), "new\n", &why);
        EXPECT_EQ(written, std::string(c.why).empty());
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(fs::symlink_status(target).type(),
                  type_before == fs::file_type::not_found ? fs::file_type::regular : type_before);
        if (written) {
            EXPECT_EQ(slurp(target), "new\n");
        }
        EXPECT_EQ(names_in(dir.path()), c.after);
    }
    temp_dir dir;
    EXPECT_FALSE(files::write_file_atomic((dir.path() / "no" / "t").string(), "x"));
}

TEST(WriteFileAtomic, KeepsModeAndOwnerOfTheTarget) {
    temp_dir dir;
    const auto target = dir.path() / "t";
    write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Root may give the file back to its owner; others keep their own files only.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    }
    ASSERT_TRUE(files::write_file_atomic(target.string(), "new"));
    EXPECT_EQ(mode_of(target), 0640u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    if (root) {
        EXPECT_EQ(std::make_pair(st.st_uid, st.st_gid), std::make_pair(4321u, 4322u));
    }

    // A new file gets what any new file gets: 0666 less the umask.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(files::write_file_atomic((dir.path() / "n").string(), "new"));
    ::umask(mask);
    EXPECT_EQ(mode_of(dir.path() / "n"), 0644u);
}

// A link or folder planted under the name an older save used for its temporary file changes nothing.
TEST(WriteFileAtomic, PlantedTemporaryNamesDoNotMatter) {
    temp_dir dir;
    write(dir.path() / "victim", "keep");
    fs::create_symlink("victim", dir.path() / ".a.part");
    fs::create_directory(dir.path() / ".b.part");
    for (const char* name : {"a", "b"}) {
        ASSERT_TRUE(files::write_file_atomic((dir.path() / name).string(), "saved"));
        EXPECT_EQ(slurp(dir.path() / name), "saved");
    }
    EXPECT_EQ(slurp(dir.path() / "victim"), "keep");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{".a.part", ".b.part", "a", "b", "victim"}));
}

// Only regular files are read: a FIFO is refused at once (opening it would wait for a writer).
TEST(ReadFile, OnlyRegularFilesAreRead) {
    temp_dir dir;
    write(dir.path() / "file", "text");
    ::mkfifo((dir.path() / "fifo").c_str(), 0644);
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink("file", dir.path() / "link");
    // clang-format off
    const struct { const char* name; bool read; } cases[] = {
        {"file", true}, {"link", true}, {"fifo", false}, {"folder", false}, {"missing", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string content = "stale";
        EXPECT_EQ(files::read_file((dir.path() / c.name).string(), content), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(content, "text");
        }
        EXPECT_EQ(files::is_regular_input((dir.path() / c.name).string()), c.read) << c.name;
    }
}

// Runs `child` in a forked process whose files may grow to 4096 bytes at most; its wait status.
int in_child_with_small_file_limit(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(child());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A save past the file-size limit fails and says so, instead of ending the process; the target stays
// and no temporary is left.
TEST(WriteFileAtomic, FileSizeLimitFailsTheSave) {
    temp_dir dir;
    const auto target = dir.path() / "t";
    write(target, "old");
    const int status = in_child_with_small_file_limit([&] {
        std::string why;
        if (files::write_file_atomic(target.string(), std::string(65536, 'n'), &why)) return 1;
        return why == std::strerror(EFBIG) ? 0 : 2;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t"});
}

// A save killed while writing leaves its temporary file: it is as private as the target from the start,
// and the next save of the target removes it once its writer is gone.
TEST(WriteFileAtomic, KilledSaveLeavesAPrivateTemporaryTheNextSaveRemoves) {
    temp_dir dir;
    const auto target = dir.path() / "t";
    write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    write(dir.path() / "other", "x");
    const mode_t mask = ::umask(022);
    const int status = in_child_with_small_file_limit([&] {
        // The first save sets the process up; the signal's default then kills the next one mid-write.
        files::write_file_atomic((dir.path() / "other").string(), "y");
        std::signal(SIGXFSZ, SIG_DFL);
        files::write_file_atomic(target.string(), std::string(65536, 'n'));
        return 0;
    });
    ::umask(mask);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto left = names_in(dir.path());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(left[0].starts_with(".t.") && left[0].ends_with(".part")) << left[0];
    EXPECT_EQ(mode_of(dir.path() / left[0]), 0600u);
    EXPECT_EQ(slurp(target), "old");

    // One whose writer still runs stays: this process's own, and another live process's.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        for (;;)
            ::pause();
    }
    const std::string running = ".t." + std::to_string(::getpid()) + ".abcdefgh.part";
    const std::string elsewhere = ".t." + std::to_string(other) + ".ijklmnop.part";
    write(dir.path() / running, "");
    write(dir.path() / elsewhere, "");
    const bool saved = files::write_file_atomic(target.string(), "new");
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(mode_of(target), 0600u);
    auto expected = std::vector<std::string>{running, elsewhere, "other", "t"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
}

// A file read whole has a size that is known and within the limit; the reason says which it is not.
TEST(ReadFile, RefusesWhatIsTooLargeOrOfUnknownSize) {
    temp_dir dir;
    write(dir.path() / "eleven", "01234567890");
    // clang-format off
    const struct { std::string path; std::size_t limit; bool read; const char* why; } cases[] = {
        {(dir.path() / "eleven").string(), 11,                      true,  ""},
        {(dir.path() / "eleven").string(), 10,                      false, "it is larger than 10 bytes"},
        {"/proc/self/status",              files::max_input_bytes,  false, "its size cannot be known"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        std::string content, why = "unset";
        EXPECT_EQ(files::read_file(c.path, content, &why, c.limit), c.read);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(files::refused_for_size(why), !c.read);
    }
    // A sparse file past the limit is refused before anything is read.
    fs::resize_file(dir.path() / "eleven", files::max_input_bytes + 1);
    std::string content, why;
    EXPECT_FALSE(files::read_file((dir.path() / "eleven").string(), content, &why));
    EXPECT_EQ(why, "it is larger than 64 MB");
}

// The read fault of the tests fails the reads after the ones it lets through, as an I/O error would.
TEST(ReadFile, InjectedFaultFailsLaterReads) {
    temp_dir dir;
    write(dir.path() / "f", "text");
    files::fail_reads_after(1);
    std::string content, why;
    EXPECT_TRUE(files::read_file((dir.path() / "f").string(), content));
    EXPECT_FALSE(files::read_file((dir.path() / "f").string(), content, &why));
    EXPECT_EQ(why, std::strerror(EIO));
    files::fail_reads_after(-1);
    EXPECT_TRUE(files::read_file((dir.path() / "f").string(), content));
}

// Only the lines asked for are read, with every line end and a leading byte-order mark as split_lines
// has them; empty lines count.
TEST(ReadLines, StopsAfterTheLinesAskedFor) {
    temp_dir dir;
    write(dir.path() / "f", "\xEF\xBB\xBF"
                            "a\r\n\rb\nc\rd");
    // clang-format off
    const struct { std::size_t max; std::vector<std::string> lines; } cases[] = {
        {2,  {"a", ""}},
        {10, {"a", "", "b", "c", "d"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<std::string> got;
        EXPECT_TRUE(files::read_lines((dir.path() / "f").string(), c.max,
                                      [&](std::string&& l) { got.push_back(std::move(l)); }));
        EXPECT_EQ(got, c.lines);
    }
    EXPECT_FALSE(files::read_lines("/proc/self/status", 10, [](std::string&&) {}));
}

} // namespace
