#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "base/dispatch.h"
#include "app/main_window.h"
#include "app/wm_names.h"

#include "fake_platform.h"

using namespace orvel;

namespace {

constexpr int module1 = 0;
constexpr int module2 = 1;
constexpr int aes = 8;
constexpr int hd2 = 10;

/// One side's state: channel text, channel display and reference.
struct side {
    std::string numb, display, ref;
    bool operator==(const side&) const = default;
};

std::ostream& operator<<(std::ostream& os, const side& s) {
    return os << "{\"" << s.numb << "\", \"" << s.display << "\", \"" << s.ref << "\"}";
}

class NextLocation : public ::testing::Test {
protected:
    orvel::testing::fake_platform plat;
    main_window w{plat};
    port_map& map = w.names_window().lb_names;

    void SetUp() override { w.names_window().Open(); }

    /// Runs a handler as the view does, through the error dispatch.
    template <class F> void run(F&& f) { dispatch(plat, std::forward<F>(f)); }

    side out() const { return {w.Out_Numb.text(), w.out_numbo.text(), w.out_ref}; }
    side in() const { return {w.In_Numb.text(), w.in_numbo.text(), w.in_ref}; }
    /// The three answers of a location query.
    side query(bool is_output) {
        const location loc = w.location_answer(is_output);
        return {loc.module, loc.chanel, loc.ref};
    }
    void update_names() { w.names_window().BevelButton1_Action(); }
};

} // namespace

TEST_F(NextLocation, NothingSelectedAnswersEmptyAndAsksForAPort) {
    EXPECT_EQ(out(), (side{"1", "", "1"}));
    EXPECT_EQ(in(), (side{"1", "", "1"}));
    EXPECT_EQ(query(true), side{});
    EXPECT_EQ(query(false), side{});
    w.location_setnext(true);
    w.location_setnext(false);
    EXPECT_EQ(plat.messages, (std::vector<std::string>{"Select Output", "Select Input"}));
    EXPECT_EQ(out(), (side{"1", "", "1"}));
}

TEST_F(NextLocation, SelectingAndSteppingAPort) {
    w.out_dest.set_list_index(aes);
    EXPECT_EQ(out(), (side{"1", "1", "513"}));
    w.outinc.push();
    EXPECT_EQ(out(), (side{"2", "2", "514"}));
    EXPECT_EQ(query(true), (side{"AES", "2", "514"}));
    w.location_setnext(true);
    EXPECT_EQ(out(), (side{"3", "3", "515"}));
    w.outdec.push();
    EXPECT_EQ(out(), (side{"2", "2", "514"}));

    // The display adds the port's offset, also when the channel text was "1" already.
    w.in_dest.set_list_index(aes);
    w.in_dest.set_list_index(hd2);
    EXPECT_EQ(in(), (side{"1", "33", "561"}));
    w.ininc.push();
    EXPECT_EQ(in(), (side{"2", "34", "562"}));
    EXPECT_EQ(query(false), (side{"Protools HD-2", "34", "562"}));
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(NextLocation, TypedChannelOutOfRange) {
    // Both sides refuse a channel past the port's count: no reference stays at channel 1 while "Chan"
    // shows 17.
    w.out_dest.set_list_index(aes);
    w.Out_Numb.set_text("17");
    w.Out_Numb_LostFocus();
    EXPECT_EQ(out(), (side{"", "", "0"}));
    EXPECT_EQ(plat.messages, std::vector<std::string>{"invalid channel"});
    EXPECT_EQ(query(true), (side{"AES", "", ""}));

    w.in_dest.set_list_index(aes);
    w.In_Numb.set_text("16");
    w.ininc.push();
    EXPECT_EQ(in(), (side{"", "", "0"}));
    EXPECT_EQ(plat.messages, std::vector<std::string>(2, "invalid channel"));
    EXPECT_EQ(query(false), (side{"AES", "", ""}));

    // A channel typed but not yet taken does not go out with the reference of another one.
    w.In_Numb.set_text("1");
    w.In_Numb_LostFocus();
    w.In_Numb.set_text("9");
    EXPECT_EQ(query(false), (side{"AES", "9", ""}));
}

TEST_F(NextLocation, ChannelBelowOneNeverReachesAnotherPort) {
    // A channel of 0 or below is taken as base + channel, which lies in the previous port; a click
    // must not give a row that reference.
    w.out_dest.set_list_index(aes);
    w.Out_Numb.set_text("0");
    w.Out_Numb_LostFocus();
    EXPECT_EQ(out(), (side{"0", "", "512"}));
    EXPECT_EQ(query(true), (side{"AES", "", ""}));
    w.in_dest.set_list_index(aes);
    w.In_Numb.set_text("-2");
    w.In_Numb_LostFocus();
    EXPECT_EQ(in(), (side{"-2", "", "510"}));
    EXPECT_EQ(query(false), (side{"AES", "", ""}));
    EXPECT_TRUE(plat.messages.empty());
    // On "Module 1" (base 0) the same channel has no reference at all.
    map.set_cell(module1, port_map::col_channels, "8");
    w.out_dest.set_list_index(module1);
    w.Out_Numb.set_text("");
    w.outdec.push();
    EXPECT_EQ(out(), (side{"", "", "0"}));
    EXPECT_EQ(plat.messages, std::vector<std::string>{"invalid channel"});
}

TEST_F(NextLocation, StepDownNeverGivesZero) {
    struct step_case {
        const char* before;
        const char* after;
    };
    const step_case down[] = {{"1", "1"},    {"", "-1"},     {"5", "4"},
                              {"abc", "-1"}, {"1.5", "0.5"}, {"1.0", "1"}};
    const step_case up[] = {{"", "1"}, {"-1", "0"}, {"5x", "6"}, {"2.5", "3.5"}};
    w.in_dest.set_list_index(aes);
    for (const auto& c : down) {
        SCOPED_TRACE(c.before);
        w.In_Numb.set_text(c.before);
        w.indec.push();
        EXPECT_EQ(w.In_Numb.text(), c.after);
    }
    for (const auto& c : up) {
        SCOPED_TRACE(c.before);
        w.In_Numb.set_text(c.before);
        w.ininc.push();
        EXPECT_EQ(w.In_Numb.text(), c.after);
    }
    w.In_Numb.set_text("");
    w.ininc.push();
    EXPECT_EQ(in(), (side{"1", "1", "513"}));
}

TEST_F(NextLocation, AdvancingPastTheLastChannel) {
    for (bool is_output : {true, false}) {
        SCOPED_TRACE(is_output);
        plat.messages.clear();
        (is_output ? w.out_dest : w.in_dest).set_list_index(aes);
        (is_output ? w.Out_Numb : w.In_Numb).set_text("16");
        w.location_setnext(is_output);
        EXPECT_EQ(is_output ? out() : in(), (side{"", "", ""}));
        EXPECT_EQ(plat.messages, std::vector<std::string>{"Last Channel or Update Module Names"});
        EXPECT_EQ(query(is_output), (side{"AES", "", ""}));
        // An empty channel does not advance.
        w.location_setnext(is_output);
        EXPECT_EQ(plat.messages.size(), 1u);
    }
}

TEST_F(NextLocation, PortWithoutChannelsGivesNoReference) {
    w.in_dest.set_list_index(module1);
    EXPECT_EQ(in(), (side{"1", "1", "-1"}));
    EXPECT_EQ(query(false), (side{"Module 1", "1", ""}));

    // The output side keeps what it had, but the reference of the port selected before is not
    // answered for this one.
    w.out_dest.set_list_index(aes);
    w.Out_Numb.set_text("5");
    w.Out_Numb_LostFocus();
    w.out_dest.set_list_index(module1);
    EXPECT_EQ(out(), (side{"5", "5", "517"}));
    EXPECT_EQ(query(true), (side{"Module 1", "5", ""}));
    w.location_setnext(true);
    EXPECT_EQ(out(), (side{"", "", ""}));
    EXPECT_EQ(plat.messages, std::vector<std::string>{"Last Channel or Update Module Names"});
}

TEST_F(NextLocation, AnalogueOutputModule) {
    auto& names = w.names_window();
    names.lb_names_Click(module2, port_map::col_d2a);
    update_names();
    w.out_dest.set_list_index(module2);
    EXPECT_EQ(w.out_dest.text(), "A:Alg O/P");
    w.Out_Numb.set_text("3");
    w.Out_Numb_LostFocus();
    EXPECT_EQ(out(), (side{"3", "3", "67"}));
    EXPECT_EQ(query(true), (side{"A:Alg O/P", "3", "A:67"}));
    // The input side never carries the prefix.
    w.in_dest.set_list_index(module2);
    EXPECT_EQ(query(false), (side{"N/A", "1", "65"}));
}

TEST_F(NextLocation, RebuildingThePopupsDropsTheSelection) {
    w.out_dest.set_list_index(aes);
    w.in_dest.set_list_index(aes);
    update_names();
    EXPECT_EQ(query(true), side{});
    EXPECT_EQ(query(false), side{});
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(NextLocation, GroupIsInertUntilAPortIsChosen) {
    // Typing, stepping and leaving the field do nothing and say nothing while no port is chosen.
    run([&] { w.Out_Numb.set_text("3"); });
    run([&] { w.outinc.push(); });
    run([&] { w.In_Numb_LostFocus(); });
    run([&] { w.indec.push(); });
    EXPECT_TRUE(plat.messages.empty());
    EXPECT_EQ(out(), (side{"3", "", "1"}));
    EXPECT_EQ(in(), (side{"1", "", "1"}));

    // After "Update" drops the selection the display is empty again.
    w.out_dest.set_list_index(aes);
    w.names_window().BevelButton1_Action();
    run([&] { w.Out_Numb.set_text("7"); });
    EXPECT_EQ(out(), (side{"7", "", "513"}));
    EXPECT_TRUE(plat.messages.empty());
}

TEST_F(NextLocation, NameFieldsFollowTheCurrentPage) {
    w.toutname.set_text("Big room");
    EXPECT_EQ(w.zorlb(pg_main_out).sname, "Big room");
    w.zorlb(pg_main_in).sname = "Desk";
    w.TabPanel1_Change(pg_main_in);
    EXPECT_EQ(w.tinname.text(), "Desk");
    EXPECT_EQ(w.toutname.text(), "Desk");
    w.tinname.set_text("Desk 2");
    EXPECT_EQ(w.zorlb(pg_main_in).sname, "Desk 2");
    EXPECT_EQ(w.zorlb(pg_main_out).sname, "Big room");
    w.TabPanel1_Change(pg_main_out);
    EXPECT_EQ(w.toutname.text(), "Big room");
}

TEST_F(NextLocation, ClicksOnAPageAssignConsecutiveChannels) {
    auto& page = w.zorlb(pg_cue_out);
    w.out_dest.set_list_index(aes);
    w.Out_Numb.set_text("15");
    w.Out_Numb_LostFocus();
    page.Event_CellClick(0, col_location);
    page.Event_CellClick(1, col_location);
    EXPECT_EQ(page.cell(0, col_location), "AES");
    EXPECT_EQ(page.cell(0, col_chan), "15");
    EXPECT_EQ(page.cell(0, col_ref), "527");
    EXPECT_EQ(page.cell(1, col_ref), "528");
    EXPECT_EQ(plat.messages, std::vector<std::string>{"Last Channel or Update Module Names"});
    // Past the last channel a click leaves the row without a reference.
    page.Event_CellClick(2, col_location);
    EXPECT_EQ(page.cell(2, col_ref), "");
}
