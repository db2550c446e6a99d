// Trims typed into the "Trim dB" cells of the speaker pages and the "Trim Val" cells of the trim list:
// each typed trim one undo step, a refused one no step and a word in the status line, and the trims
// kept by a save and given back by a load (a file's own values as they are, for the check to judge).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/config.h"
#include "blocks/builders.h"
#include "app/main_window.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace {

using namespace orvel;
using orvel::testing::fake_platform;
using orvel::testing::temp_dir;

class TypedTrims : public ::testing::Test {
protected:
    TypedTrims() {
        plat.data_folder = plat.docs_folder = dir.str();
        plat.numbers = {1, 0, 1};
        config::initconfig(plat, "tavixconfig");
        w.open();
    }

    /// What the editor does once the event that typed has been handled.
    void typed() { w.history().commit(); }

    std::string path(const std::string& name) const { return (dir.path() / name).string(); }

    temp_dir dir;
    fake_platform plat;
    main_window w{plat};
};

TEST_F(TypedTrims, EachTypedTrimIsOneStepARefusedOneNone) {
    auto& main = w.zorlb(pg_main_out);
    auto& list = w.lb_trim();
    ASSERT_FALSE(w.modified());

    EXPECT_TRUE(main.Event_CellEdit(1, col_trim, "12"));
    typed();
    EXPECT_EQ(w.history().undo_name(), "Edit Main Out row 2");
    EXPECT_TRUE(list.Edit_trim(3, "007"));
    typed();
    EXPECT_EQ(w.history().undo_name(), "Edit Trims row 4");
    EXPECT_EQ(w.history().undo_count(), 2u);
    EXPECT_EQ(w.statusline.text(), "");
    EXPECT_TRUE(w.modified());

    // Refused: the cells keep their trims, no step is made, and the status line says why.
    EXPECT_FALSE(main.Event_CellEdit(1, col_trim, "300"));
    typed();
    EXPECT_EQ(w.statusline.text(),
              "Trim dB \"300\" refused: a trim is a whole number from 0 to 254, or empty for none");
    EXPECT_FALSE(list.Edit_trim(3, "-3"));
    typed();
    EXPECT_EQ(w.statusline.text().substr(0, 19), "Trim Val \"-3\" refus");
    EXPECT_EQ(w.history().undo_count(), 2u);
    EXPECT_EQ(main.cell(1, col_trim), "12");
    EXPECT_EQ(list.cell(3, trim_listbox::trim_column), "7");
    const std::string both = blocks::gettrims(w.cfg());
    EXPECT_EQ(static_cast<unsigned char>(both[3]), 7);
    EXPECT_EQ(static_cast<unsigned char>(both[24 + 1]), 12);

    // One undo per typed trim, and back.
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(list.cell(3, trim_listbox::trim_column), "");
    EXPECT_EQ(main.cell(1, col_trim), "12");
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(main.cell(1, col_trim), "");
    EXPECT_FALSE(w.modified());
    ASSERT_TRUE(w.redo());
    ASSERT_TRUE(w.redo());
    EXPECT_EQ(blocks::gettrims(w.cfg()), both);

    // Another tab: the word goes.
    EXPECT_NE(w.statusline.text(), "");
    w.TabPanel1_Change(pg_alt_out);
    EXPECT_EQ(w.statusline.text(), "");
}

TEST_F(TypedTrims, SaveAndLoadKeepThem) {
    ASSERT_TRUE(w.lb_trim().Edit_trim(0, "5"));
    ASSERT_TRUE(w.lb_trim().Edit_trim(23, "254"));
    ASSERT_TRUE(w.zorlb(pg_mini).Event_CellEdit(11, col_trim, "0"));
    typed();
    const std::string typed_block = blocks::gettrims(w.cfg());
    ASSERT_TRUE(w.save_setup_file(path("typed.qzt")));

    fake_platform p;
    main_window other(p);
    other.open();
    ASSERT_TRUE(other.Fileload(path("typed.qzt")));
    EXPECT_EQ(other.lb_trim().cell(0, trim_listbox::trim_column), "5");
    EXPECT_EQ(other.lb_trim().cell(23, trim_listbox::trim_column), "254");
    EXPECT_EQ(other.zorlb(pg_mini).cell(11, col_trim), "0");
    EXPECT_EQ(blocks::gettrims(other.cfg()), typed_block);
    EXPECT_EQ(other.errors.Runerrorcheck(clash_line_sink{}), 0u);
    EXPECT_FALSE(other.modified());

    // A file whose trims are all empty, as every file was before trims could be typed, empties them:
    // the "[Trims]" section gives the whole list.
    ASSERT_TRUE(other.Fileload(ORVEL_TEST_DATA "/setup/saved_defaults.qzt"));
    EXPECT_EQ(blocks::gettrims(other.cfg()), std::string(166, '\xFF'));

    // Values edited by hand outside the editor are read as they are, and the check says what the
    // trims block makes of them; a line naming no trim is read as any other key line.
    orvel::testing::write(path("by_hand.qzt"),
                          "[Trims]\nsls\t300\nCal B\t loud \nModule\t3\tBy Hand\nNo such\t9\n");
    ASSERT_TRUE(other.Fileload(path("by_hand.qzt")));
    EXPECT_EQ(other.lb_trim().cell(0, trim_listbox::trim_column), "300");
    EXPECT_EQ(other.lb_trim().cell(22, trim_listbox::trim_column), "loud");
    EXPECT_EQ(other.cfg().ports().cell(3, port_map::col_out_name), "By Hand");
    other.errors.Runerrorcheck();
    EXPECT_EQ(other.errors.errorlist.rows(),
              (std::vector<std::string>{"Trims row 1 SLS: Trim Val 300 is sent as 44",
                                        "Trims row 23 Cal B: Trim Val loud is sent as 0"}));
}

} // namespace
