#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "files/config.h"
#include "files/file_dialogs.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace {

using namespace orvel;
using orvel::testing::fake_platform;
using orvel::testing::slurp;
using orvel::testing::temp_dir;
using orvel::testing::write;

class Config : public ::testing::Test {
protected:
    void SetUp() override { plat.data_folder = dir.str(); }
    std::filesystem::path file() const { return dir.path() / "tavixconfig.ini"; }
    std::filesystem::file_time_type stamp() const { return std::filesystem::last_write_time(file()); }

    temp_dir dir;
    fake_platform plat;
    config::store store;
};

TEST_F(Config, FirstRunCreatesTheFileOnTheFirstChange) {
    store.initconfig(plat, "tavixconfig");
    EXPECT_TRUE(plat.messages.empty()); // a first start says nothing
    EXPECT_EQ(store.getstring("qzt_absolutepath"), "");
    EXPECT_FALSE(std::filesystem::exists(file()));

    store.putstring("qzt_absolutepath", "/home/a/format.qzt");
    EXPECT_EQ(slurp(file()), "qzt_absolutepath\n/home/a/format.qzt\n" + std::string(254, '\n'));
}

TEST_F(Config, MissingFolderIsReported) {
    plat.data_folder.clear();
    store.initconfig(plat, "tavixconfig");
    EXPECT_EQ(plat.messages, std::vector<std::string>{"config directory missing"});
    store.putstring("k", "v"); // kept in memory only
    EXPECT_EQ(store.getstring("k"), "v");
    EXPECT_FALSE(store.saveconfig());
}

TEST_F(Config, KeysIgnoreLetterCaseValuesDoNot) {
    write(file(), "QZT_AbsolutePath\n/home/a/Format.qzt\n");
    store.initconfig(plat, "tavixconfig");
    EXPECT_TRUE(plat.messages.empty());
    EXPECT_EQ(store.getstring("qzt_absolutepath"), "/home/a/Format.qzt");
    EXPECT_TRUE(store.cfound);

    // The same value is neither stored nor written (the file keeps its two lines); the key takes the
    // latest letter case.
    store.putstring("qzt_absolutepath", "/home/a/Format.qzt");
    EXPECT_EQ(store.parray[0], "qzt_absolutepath");
    EXPECT_EQ(slurp(file()), "QZT_AbsolutePath\n/home/a/Format.qzt\n");

    // Paths are case-sensitive: a value differing only in letter case is another file, stored and
    // written with the whole table.
    store.putstring("QZT_ABSOLUTEPATH", "/home/a/format.qzt");
    EXPECT_EQ(store.getstring("qzt_absolutepath"), "/home/a/format.qzt");
    EXPECT_EQ(slurp(file()), "QZT_ABSOLUTEPATH\n/home/a/format.qzt\n" + std::string(254, '\n'));
}

TEST_F(Config, SearchStopsAtTheFirstEmptyKey) {
    write(file(), "a\n1\n\n\nlost\n2\n");
    store.initconfig(plat, "tavixconfig");
    EXPECT_EQ(store.getstring("lost"), "");
    EXPECT_EQ(store.findconfig("new"), 1);
    EXPECT_FALSE(store.cfound);
    store.putstring("new", "3");
    EXPECT_EQ(store.parray[2], "new");
    EXPECT_EQ(store.parray[3], "3");
    EXPECT_EQ(store.parray[4], "lost");
}

TEST_F(Config, LinesPast256AreDroppedAtTheNextSave) {
    std::string content;
    for (int i = 0; i < 300; ++i)
        content += "line" + std::to_string(i) + "\r\n";
    write(file(), content);
    store.initconfig(plat, "tavixconfig");
    EXPECT_EQ(store.parray[0], "line0");
    EXPECT_EQ(store.parray[255], "line255");
    store.putstring("line0", "changed");
    auto text = slurp(file());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    EXPECT_EQ(text.find("line256"), std::string::npos);
}

// The preferences may hold the unit's access code: a new file is the user's alone, whatever the umask;
// one the user made readable to others stays so.
TEST_F(Config, NewFileIsPrivate) {
    store.initconfig(plat, "tavixconfig");
    const mode_t mask = ::umask(022);
    store.putstring("key", "value");
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(file()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(file(), std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    store.putstring("key", "other");
    EXPECT_EQ(std::filesystem::status(file()).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
}

TEST_F(Config, FullTableReusesPairZero) {
    store.initconfig(plat, "tavixconfig");
    for (int k = 0; k < config::pair_count; ++k)
        store.putstring("k" + std::to_string(k), "v");
    EXPECT_EQ(store.findconfig("extra"), 0);
    EXPECT_FALSE(store.cfound);
    store.putstring("extra", "x");
    EXPECT_EQ(store.getstring("extra"), "x");
    EXPECT_EQ(store.getstring("k0"), "");
}

TEST_F(Config, LineBreaksAreRefused) {
    store.initconfig(plat, "tavixconfig");
    store.putstring("qzt_absolutepath", "/a/b.qzt");
    store.putstring("qzt_absolutepath", "/a/x\ny.qzt");
    store.putstring("bad\nkey", "v");
    EXPECT_EQ(store.getstring("qzt_absolutepath"), "/a/b.qzt");
    EXPECT_EQ(store.parray[2], "");
    EXPECT_EQ(slurp(file()), "qzt_absolutepath\n/a/b.qzt\n" + std::string(254, '\n'));
}

// The file is read no further than the whole table may take, and no entry longer than a path: a huge
// file (here sparse: one endless line of zero bytes) loads at once, and what it holds within reach is
// kept in its place.
TEST_F(Config, HugeFilesAndLongEntriesAreBounded) {
    const std::string too_long(config::max_entry_bytes + 1, 'x');
    write(file(), "k1\nv1\nk2\n" + too_long + "\nk3\nv3\n");
    std::filesystem::resize_file(file(), std::uintmax_t{8} << 30);
    store.initconfig(plat, "tavixconfig");
    EXPECT_EQ(store.getstring("k1"), "v1");
    EXPECT_EQ(store.getstring("k2"), "") << "too long: read as empty";
    EXPECT_TRUE(store.cfound);
    EXPECT_EQ(store.getstring("k3"), "v3");
    EXPECT_EQ(store.parray[6], "");

    // Past the most a table takes nothing is read, nor the line that reaches past it.
    write(file(), "k1\nv1\n" + std::string(config::max_file_bytes, 'x') + "\nk2\nv2\n");
    store.initconfig(plat, "tavixconfig");
    EXPECT_EQ(store.getstring("k1"), "v1");
    EXPECT_EQ(store.getstring("k2"), "");
    EXPECT_FALSE(store.cfound);

    // A value past the longest is refused, as a line break is; the longest is kept and read back, also
    // in a table full of entries at their longest, with CR LF line ends.
    store.putstring("k1", too_long);
    EXPECT_EQ(store.getstring("k1"), "v1");
    std::string full;
    for (int k = 0; k < config::pair_count; ++k) {
        std::string key(config::max_entry_bytes, 'k');
        key.replace(0, 3, std::to_string(100 + k));
        full += key + "\r\n" + std::string(config::max_entry_bytes, 'v') + "\r\n";
    }
    write(file(), full);
    store.initconfig(plat, "tavixconfig");
    EXPECT_EQ(store.parray[config::entry_count - 2].substr(0, 3), "227");
    EXPECT_EQ(store.parray[config::entry_count - 1], std::string(config::max_entry_bytes, 'v'));
}

TEST_F(Config, FailedSaveKeepsThePreviousFile) {
    store.initconfig(plat, "tavixconfig");
    store.putstring("qzt_absolutepath", "/old.qzt");
    const auto before = slurp(file());
    // A read-only store is refused, not replaced.
    std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
    store.putstring("qzt_absolutepath", "/new.qzt");
    EXPECT_EQ(slurp(file()), before);
    EXPECT_EQ(store.getstring("qzt_absolutepath"), "/new.qzt");
}

// The dialogs and the memory of the last setup file, over the application's store.
class LastFile : public ::testing::Test {
protected:
    void SetUp() override {
        plat.data_folder = dir.str();
        plat.docs_folder = dir.str();
        config::initconfig(plat, "tavixconfig");
        plat.messages.clear();
    }
    std::string in_dir(const std::string& name) const { return (dir.path() / name).string(); }

    temp_dir dir;
    fake_platform plat;
};

TEST_F(LastFile, NothingRememberedAtFirst) {
    EXPECT_EQ(qzsr::getlastqztfile(), "");
}

TEST_F(LastFile, OpenDialogAsksForASetupFile) {
    plat.open_answers.push_back(in_dir("room.qzt"));
    EXPECT_EQ(qzsr::openqztfile(plat, "format.qzt"), in_dir("room.qzt"));
    ASSERT_EQ(plat.open_requests.size(), 1u);
    const auto& r = plat.open_requests[0];
    EXPECT_EQ(r.title, "Select a Format file");
    EXPECT_EQ(r.suggested_name, "format.qzt");
    EXPECT_EQ(r.extension, "qzt");
    EXPECT_EQ(r.filter_name, "qztxt");
    EXPECT_EQ(r.initial_folder, dir.str());
    // Choosing is not loading: the file is remembered once it was read whole.
    EXPECT_EQ(qzsr::getlastqztfile(), "");
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(LastFile, CancelRemembersNothing) {
    EXPECT_EQ(qzsr::openqztfile(plat, "format.qzt"), "");
    EXPECT_EQ(qzsr::saveasqztfile(plat, "format.qzt"), "");
    EXPECT_EQ(qzsr::getlastqztfile(), "");
}

TEST_F(LastFile, MissingDocumentsFolderLeavesTheStartToThePlatform) {
    plat.docs_folder = in_dir("no-such-folder");
    qzsr::openqztfile(plat, "format.qzt");
    EXPECT_EQ(plat.open_requests.at(0).initial_folder, "");
}

// Calibration files go through the same dialogs, with their own extension; a dialog alone never
// changes the file start-up reads.
TEST_F(LastFile, CalibrationFilesAreNotRemembered) {
    qzsr::remember_setup_file(in_dir("room.qzt"));
    plat.open_answers.push_back(in_dir("unit.qzc"));
    EXPECT_EQ(qzsr::openqztfile(plat, "usercal.qzc"), in_dir("unit.qzc"));
    EXPECT_EQ(plat.open_requests.at(0).extension, "qzc");
    EXPECT_EQ(plat.open_requests.at(0).suggested_name, "usercal.qzc");
    plat.save_answers.push_back(in_dir("backup"));
    EXPECT_EQ(qzsr::saveasqztfile(plat, "setcal.qzc"), in_dir("backup.qzc"));
    EXPECT_EQ(plat.save_requests.at(0).suggested_name, "setcal.qzc");
    EXPECT_EQ(qzsr::getlastqztfile(), in_dir("room.qzt"));
}

// An exported report goes through the same dialog under its own title and file type, and is not
// taken for the setup file start-up reads.
TEST_F(LastFile, ReportSaveDialogHasItsOwnTitleAndType) {
    plat.save_answers.push_back(in_dir("sheet"));
    EXPECT_EQ(qzsr::save_file_as(plat, "Export Report", "PDF", "studio-a-report.pdf"), in_dir("sheet.pdf"));
    const auto& r = plat.save_requests.at(0);
    EXPECT_EQ(r.title, "Export Report");
    EXPECT_EQ(r.filter_name, "PDF");
    EXPECT_EQ(r.extension, "pdf");
    EXPECT_EQ(r.suggested_name, "studio-a-report.pdf");
    EXPECT_EQ(qzsr::getlastqztfile(), "");
}

struct save_name_case {
    const char* typed;
    const char* result;
};

// clang-format off
const save_name_case save_names[] = {
    {"studio",          "studio.qzt"},
    {"room.QZT",        "room.QZT"},
    {"mix.qzt.old",     "mix.qzt.old"},
    {"notes.txt",       "notes.txt.qzt"},
};
// clang-format on

TEST_F(LastFile, SaveDialogAddsTheExtensionWhenMissing) {
    for (const auto& c : save_names) {
        plat.save_answers.push_back(in_dir(c.typed));
        EXPECT_EQ(qzsr::saveasqztfile(plat, "format.qzt"), in_dir(c.result)) << c.typed;
    }
    EXPECT_TRUE(plat.questions.empty()); // none of them exists
    const auto& r = plat.save_requests.at(0);
    EXPECT_EQ(r.title, "Select a file name ");
    EXPECT_EQ(r.suggested_name, "format.qzt");
    EXPECT_EQ(r.extension, "qzt");
}

// The question names the file that will be written, after the extension was added: "notes.txt" asks
// about "notes.txt.qzt", and an existing "notes.txt" alone asks nothing.
TEST_F(LastFile, SaveAsksAboutTheFileItWillWrite) {
    write(dir.path() / "notes.txt", "x");
    plat.save_answers.push_back(in_dir("notes.txt"));
    EXPECT_EQ(qzsr::saveasqztfile(plat, "format.qzt"), in_dir("notes.txt.qzt"));
    EXPECT_TRUE(plat.questions.empty());

    write(dir.path() / "notes.txt.qzt", "x");
    for (bool yes : {false, true}) {
        plat.questions.clear();
        plat.answers.push_back(yes);
        plat.save_answers.push_back(in_dir("notes.txt"));
        EXPECT_EQ(qzsr::saveasqztfile(plat, "format.qzt"), yes ? in_dir("notes.txt.qzt") : "");
        EXPECT_EQ(plat.questions,
                  std::vector<std::string>{"\"notes.txt.qzt\" already exists. Do you want to replace it?"});
    }
}

TEST_F(LastFile, FolderNamesDoNotCountAsTheExtension) {
    std::filesystem::create_directory(dir.path() / "old.qzt.d");
    plat.save_answers.push_back(in_dir("old.qzt.d/studio"));
    EXPECT_EQ(qzsr::saveasqztfile(plat, "format.qzt"), in_dir("old.qzt.d/studio.qzt"));
}

} // namespace
