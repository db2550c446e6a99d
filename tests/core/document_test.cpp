// The document alone: a load is one step that leaves nothing modified, a load that stops part way keeps
// its file partly read until saved over, looking at a page is no edit, and a save makes the file clean.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "pages/page_titles.h"
#include "files/read_file.h"
#include "document/document.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace orvel {
namespace {

using testing::slurp;
using testing::temp_dir;

std::string fixture(const std::string& name) {
    return slurp(std::filesystem::path(ORVEL_TEST_DATA) / name);
}

TEST(Document, LoadIsOneStepAndLeavesTheFileClean) {
    document d;
    d.lay_start();
    EXPECT_EQ(d.display_name(), "Untitled");
    EXPECT_FALSE(d.history().can_undo());
    const std::string text = fixture("orvelctl_small.qzt");
    int refreshed = 0;
    d.load("/some/where/small.qzt", text, [&](bool whole) {
        EXPECT_TRUE(whole);
        ++refreshed;
    });
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(d.file(), "/some/where/small.qzt");
    EXPECT_EQ(d.display_name(), "small.qzt");
    EXPECT_FALSE(d.modified());
    // The address and name the file holds are what the next save writes.
    EXPECT_EQ(d.cfg().unit.address, d.cfg().unit.saved_address);
    EXPECT_EQ(d.cfg().unit.name, d.cfg().unit.saved_name);
    ASSERT_TRUE(d.history().can_undo());
    EXPECT_EQ(d.history().undo_name(), "Load small.qzt");

    // Undo brings back the start, which is then a change from the file.
    const std::string loaded = d.setup_text();
    d.history().undo();
    EXPECT_NE(d.setup_text(), loaded);
    EXPECT_TRUE(d.modified());
}

TEST(Document, PartlyReadFileStaysSoUntilSavedOver) {
    temp_dir dir;
    const std::string broken = (dir.path() / "broken.qzt").string();
    testing::write(broken, fixture("setup/bad_module.qzt"));
    document d;
    d.lay_start();
    bool whole = true;
    EXPECT_THROW(d.load(broken, slurp(broken), [&](bool w) { whole = w; }), std::out_of_range);
    EXPECT_FALSE(whole);
    EXPECT_EQ(d.file(), broken);
    EXPECT_TRUE(d.is_partly_loaded(broken));
    EXPECT_FALSE(d.modified());

    // A save elsewhere leaves it partly read; one over it does not.
    const std::string other = (dir.path() / "other.qzt").string();
    ASSERT_TRUE(d.save(other));
    EXPECT_EQ(d.file(), other);
    EXPECT_TRUE(d.is_partly_loaded(broken));
    ASSERT_TRUE(d.save(broken));
    EXPECT_FALSE(d.is_partly_loaded(broken));
    EXPECT_EQ(slurp(broken), d.setup_text());

    // A save that cannot be written says why and changes nothing.
    std::string why;
    EXPECT_FALSE(d.save(dir.str(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(d.file(), broken);
}

TEST(Document, CopyingTheNamesAPageShowsIsNoEdit) {
    document d;
    d.lay_start();
    d.load("studio-a.qzt", fixture("../../examples/studio-a.qzt"));
    const auto undo_before = d.history().undo_name();
    for (int t : {pg_param, pg_main_in, pg_alt_in})
        d.copy_shown_names(t, t == pg_alt_in);
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(d.history().undo_name(), undo_before);
}

TEST(Document, RecoveredTextBelongsToItsFileAndIsUnsaved) {
    document d;
    d.lay_start();
    d.read(fixture("orvelctl_small.qzt"), "small.qzt");
    d.take_recovered("/home/x/small.qzt");
    EXPECT_EQ(d.file(), "/home/x/small.qzt");
    EXPECT_TRUE(d.modified());
}

TEST(Document, CheckCountsPastItsLimit) {
    document d;
    d.lay_start();
    d.load("studio-a.qzt", fixture("../../examples/studio-a.qzt"));
    std::size_t given = 0;
    const auto all = d.check([&](const blocks::check_line&) { ++given; }, 1).total();
    EXPECT_EQ(given, 1u);
    EXPECT_GT(all, 1u);
}

} // namespace
} // namespace orvel
