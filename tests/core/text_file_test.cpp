// Whole-file reads and atomic saves against what a folder may hold in the target's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "fake_platform.h"
#include "file_test_support.h"
#include "files/text_file.h"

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

} // namespace
