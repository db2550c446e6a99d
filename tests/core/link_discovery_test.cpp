// The device-link window: socket set-up, interfaces and destinations, discovery and the device list,
// the typed address, the log, the lamps, the no-reply alarm and the unit fields.
#include <gtest/gtest.h>

#include "base/text.h"
#include "link/commands.h"
#include "link/reply_parser.h"

#include "fake_link.h"

using namespace orvel;
using namespace orvel::testing;

namespace {

// Built with an explicit length so that every one of the ten bytes is kept, even past a zero byte.
const std::string other_serial = std::string("\x00\x0A\xFF\x10\x2C\x3A\x03\x04\x05\x07", 10);

// One loopback interface and two LANs with their broadcast addresses. The numbers 2 and 3 are the
// interface indices that sends record.
std::vector<link::ipv4_interface> two_lans() {
    return {{"lo", "127.0.0.1", "", true, 1, false},
            {"eth0", "192.0.2.10", "192.0.2.255", false, 2, true},
            {"eth1", "198.51.100.7", "198.51.100.255", false, 3, true}};
}

// Exposes the number of ticks after a Discover during which answers still count as requested ones.
int link_window_discovery_ticks() {
    return discovery_group::discovery_ticks;
}

} // namespace

// Opening binds port 10008 once, logs the connection and starts a 500 ms timer. It also sets the
// device list headings, masks the password field and leaves the unit buttons disabled until a
// discovery.
TEST(LinkWindow, OpenBindsLogsAndStartsTheTimer) {
    link_rig r;
    EXPECT_EQ(r.socket.binds, 1);
    EXPECT_EQ(r.socket.local_port(), 10008);
    ASSERT_EQ(r.w.transport.Listbox1.row_count(), 1);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "UDP1 connected to 0.0.0.0-10008");
    EXPECT_EQ(r.w.transport.localaddress.text(), "192.0.2.10");
    EXPECT_TRUE(r.timer.running);
    EXPECT_EQ(r.timer.period, 500);
    EXPECT_EQ(r.w.window.title(), "Orvel");
    EXPECT_EQ(r.w.discovery.lb2.column_count(), 6);
    EXPECT_EQ(r.w.discovery.lb2.widths(), "100,80,60,110,90,210,80");
    EXPECT_EQ(r.w.discovery.lb2.headings().at(5), "Serial No.");
    EXPECT_TRUE(r.w.unit.tpassword.password());
    EXPECT_EQ(r.w.unit.tpassword.text(), "5273");
    // These stay disabled until a unit has been discovered.
    for (auto* b : {&r.w.commands.ksetzorio, &r.w.commands.ksetzorname, &r.w.commands.kpallet,
                    &r.w.unit.ksetip, &r.w.unit.kcopy, &r.w.commands.BevelButton4})
        EXPECT_FALSE(b->enabled()) << b->name();
    EXPECT_EQ(r.w.commands.ksetzorname.caption(), "Set ZOR I/O Names ");
}

// A failed bind logs "Port in Use" (code 105) and then a failure line. Later socket errors add
// rows with the newest on top; a code without a known text shows "Unknown Error". None of this
// opens a box.
TEST(LinkWindow, FailedBindAndSocketErrorsAreLogged) {
    fake_platform plat;
    unit_fields unit;
    fake_socket socket;
    fake_timer timer;
    fake_interfaces ifaces;
    socket.bind_ok = false;
    orvel_window w(plat, unit, {socket, timer, ifaces}, {});
    w.open();
    socket.fail(65);
    socket.fail(3);
    std::vector<std::string> expect{"Error: 3 - Unknown Error", "Error: 65 - Select Different Network",
                                    "UDP1 connection failed!", "Error: 105 - Port in Use"};
    EXPECT_EQ(w.transport.Listbox1.rows(), expect);
    EXPECT_TRUE(plat.messages.empty());
}

TEST(LinkWindow, TwoUnitsAnsweringTwiceEachGiveTwoRows) {
    // The saved address, and whether the first unit to answer is elsewhere.
    for (auto [saved, warned] : {std::pair{"0.0.0.0", false}, {"192.0.2.99", true}, {"192.0.2.50", false}}) {
        link_rig r;
        r.w.unit.lastip.set_text(saved);
        r.w.discovery.ksend_Action();
        auto first = discovery("Orvel", "Build:2024-03-01", "Room A", "5", odd_serial());
        auto second = discovery("Orvel", "Build:2024-04-01", "Room B", "6 (b)", other_serial);
        // Each unit answers by broadcast and by unicast; the second answer of each changes nothing,
        // whatever it holds.
        r.socket.receive(first, "192.0.2.50");
        r.socket.receive(second, "192.0.2.51");
        r.socket.receive(discovery("Orvel", "Build:x", "Renamed", "9", odd_serial()), "192.0.2.60");
        r.socket.receive(second, "192.0.2.51");

        ASSERT_EQ(r.w.discovery.lb2.row_count(), 2) << saved;
        // Two units: none is chosen for the user.
        EXPECT_EQ(r.w.discovery.lb2.list_index(), -1);
        EXPECT_EQ(r.w.discovery.lb2.cell(0, 1), "Room A");
        EXPECT_EQ(r.w.discovery.lb2.cell(0, 3), "192.0.2.50");
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 0), "Orvel");
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 1), "Room B");
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 2), "6 (b)");
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 3), "192.0.2.51");
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 4), "2024-04-01");
        // Column 5 shows the serial in hex and column 6 keeps the raw bytes, so rows can be
        // matched by exact serial.
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 5), text::serial_hex(other_serial));
        EXPECT_EQ(r.w.discovery.lb2.cell(1, 6), other_serial);
        // The fields are the first answer's, as when it was the only one.
        EXPECT_EQ(r.w.unit.lastip.text(), "192.0.2.50");
        EXPECT_EQ(r.unit.saved_address, "192.0.2.50");
        EXPECT_EQ(r.w.unit.orvelip.text(), "192.0.2.50");
        EXPECT_EQ(r.w.unit.Tunit.text(), "Room A");
        EXPECT_EQ(r.w.discovery.orveldataformat, 5);
        EXPECT_EQ(r.w.unit.serialnumber, "") << "a discovery alone does not change it";
        // Pallet is enabled because the first answer's format, 5, allows it.
        EXPECT_TRUE(r.w.commands.kpallet.enabled());
        // At most once per Discover, for the first answer.
        EXPECT_EQ(r.plat.messages,
                  warned ? std::vector<std::string>{different_address_text} : std::vector<std::string>{})
            << saved;
    }
}

// Several units answer the user's Discover: none is selected until the user picks one, and a command
// pressed meanwhile sends nothing and says why in the status line, not in a box. One unit alone is
// selected as it answers.
TEST(LinkWindow, SeveralUnitsSelectNoneUntilOneIsPicked) {
    // The first answer selects its unit and the second clears the selection. A command pressed
    // while nothing is selected only sets the status line.
    link_rig r;
    r.w.discovery.ksend_Action();
    r.socket.receive(discovery("Orvel", "B:1", "Room A", "6", odd_serial()), "192.0.2.50");
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 0);
    EXPECT_NE(r.w.discovery.lselected.text(), "");
    r.socket.receive(discovery("Orvel", "B:1", "Room B", "6", other_serial), "192.0.2.51");
    // Changing the last byte makes a third serial, so this is a third unit rather than a repeat.
    std::string third = other_serial;
    third.back() = 'c';
    r.socket.receive(discovery("Orvel", "B:1", "Room C", "6", third), "192.0.2.52");
    EXPECT_EQ(r.w.discovery.lb2.list_index(), -1);
    EXPECT_EQ(r.w.discovery.lselected.text(), "");

    // Sends made so far; none of the presses below should add to this count.
    const auto sent = r.socket.sends.size();
    for (auto* command : {&r.w.commands.ksetzorio, &r.w.commands.ksetzorname, &r.w.commands.kpallet,
                          &r.w.commands.ksettrims, &r.w.commands.getqzc}) {
        // Cleared before each press so that every press is shown to set the status line itself.
        r.w.discovery.lstatus.set_text("");
        command->push();
        EXPECT_EQ(r.w.discovery.lstatus.text(), choose_unit_text) << command->name();
    }
    EXPECT_EQ(r.socket.sends.size(), sent);
    EXPECT_TRUE(r.plat.messages.empty());
    EXPECT_TRUE(r.plat.questions.empty());

    // The pick selects, and clears the status; a later answer to the same Discover leaves it.
    r.w.discovery.lb2_CellClick(1, 0);
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 1);
    EXPECT_EQ(r.w.discovery.lstatus.text(), "");
    EXPECT_EQ(r.w.unit.Tunit.text(), "Room B");
    std::string late = other_serial;
    late.back() = 'z';
    // A later answer to the same Discover keeps the user's pick.
    r.socket.receive(discovery("Orvel", "B:1", "Room D", "6", late), "192.0.2.53");
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 1);
    r.plat.answers = {true};
    r.w.commands.ksetzorio.push();
    EXPECT_GT(r.socket.sends.size(), sent);

    // A unit chosen from code (orvelctl) is kept as a click's choice is.
    r.w.discovery.ksend_Action();
    r.socket.receive(discovery("Orvel", "B:1", "Room A", "6", odd_serial()), "192.0.2.50");
    // Choosing from code counts as a pick, so the next answer does not clear it.
    r.w.discovery.choose_unit(0);
    r.socket.receive(discovery("Orvel", "B:1", "Room B", "6", other_serial), "192.0.2.51");
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 0);

    // A new Discover with one unit answering selects it again.
    r.w.discovery.ksend_Action();
    r.socket.receive(discovery("Orvel", "B:1", "Room A", "6", odd_serial()), "192.0.2.50");
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 0);
}

// Once the discovery window has passed, answers are only listed. The selected unit, its fields and
// its data format stay as they were, and no box appears until the user's next Discover.
TEST(LinkWindow, AnswersNobodyHereAskedForOnlyAddRows) {
    link_rig r;
    r.w.unit.lastip.set_text("192.0.2.99");
    r.discover(odd_serial(), 5, "192.0.2.50");
    // Runs the timer past the discovery window, so the answers below count as unrequested.
    r.timer.tick(link_window_discovery_ticks());
    // Another computer's discovery, answered by broadcast: listed, but the selection, the fields and the
    // version stay with the unit the user picked, and no box is raised.
    for (int i = 0; i < 3; ++i) {
        std::string serial = other_serial;
        // A different last byte for each loop gives three distinct units.
        serial.back() = static_cast<char>('a' + i);
        r.socket.receive(discovery("Orvel", "B:1", "Elsewhere", "9", serial),
                         "198.51.100." + std::to_string(i));
    }
    EXPECT_EQ(r.w.discovery.lb2.row_count(), 4);
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 0);
    EXPECT_EQ(r.w.unit.Tunit.text(), "Room A");
    EXPECT_EQ(r.w.discovery.orveldataformat, 5);
    EXPECT_EQ(r.w.unit.lastip.text(), "192.0.2.50");
    EXPECT_TRUE(r.plat.messages.empty());
    // The user's own Discover selects again (none, among several), and may warn again, once.
    r.w.discovery.ksend_Action();
    for (int i = 0; i < 3; ++i) {
        std::string serial = other_serial;
        serial.back() = static_cast<char>('a' + i);
        r.socket.receive(discovery("Orvel", "B:1", "Unit", "6", serial), "198.51.100." + std::to_string(i));
    }
    EXPECT_EQ(r.w.discovery.lb2.list_index(), -1);
    // Format 6 comes from the first answer to the user's own Discover.
    EXPECT_EQ(r.w.discovery.orveldataformat, 6);
    EXPECT_EQ(r.plat.messages, std::vector<std::string>{different_address_text});
}

// Serials are compared byte for byte, so "00A" and "00a" make two rows.
TEST(LinkWindow, SerialsDifferingInLetterCaseAreTwoUnits) {
    link_rig r;
    r.w.discovery.ksend_Action();
    r.socket.receive(discovery("Orvel", "B:1", "A", "5", "SERIAL-00A"), "192.0.2.50");
    r.socket.receive(discovery("Orvel", "B:1", "A", "5", "SERIAL-00a"), "192.0.2.50");
    EXPECT_EQ(r.w.discovery.lb2.row_count(), 2);
}

TEST(LinkWindow, ReplyWithoutFullSerialAddsNoRow) {
    link_rig r;
    r.w.discovery.ksend_Action();
    // A serial cut to 9 bytes, or no serial field at all, adds no row. It only logs the received
    // line and the no-serial text.
    r.socket.receive("*QZdev,Orvel,B:1,A,5,SN:" + odd_serial().substr(0, 9));
    r.socket.receive("*QZdev,Orvel,B:1,A,5");
    EXPECT_EQ(r.w.discovery.lb2.row_count(), 0);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "Data Received");
    EXPECT_EQ(r.w.transport.Listbox1.row(1), no_serial_text);
    EXPECT_FALSE(r.w.commands.kpallet.enabled());
}

TEST(LinkWindow, ClickingARowSelectsTheUnit) {
    link_rig r;
    r.w.discovery.ksend_Action();
    r.socket.receive(discovery("Orvel", "B:1", "Room A", "4", odd_serial()), "192.0.2.50");
    r.socket.receive(discovery("Orvel", "B:1", "Room B", "6", other_serial), "192.0.2.51");
    r.w.discovery.lb2_CellClick(0, 2);
    EXPECT_EQ(r.w.discovery.lb2.list_index(), 0);
    EXPECT_EQ(r.w.discovery.ip1.text(), "192.0.2.50");
    EXPECT_EQ(r.w.discovery.suggestedip(), "192.0.2.50");
    EXPECT_EQ(r.w.discovery.led_ip.fill(), link::green);
    EXPECT_EQ(r.w.unit.orvelip.text(), "192.0.2.50");
    EXPECT_EQ(r.w.unit.Tunit.text(), "Room A");
    EXPECT_EQ(r.w.discovery.orveldataformat, 4);
    // The unit's serial text lists each byte in uppercase hex without leading zeros, each followed
    // by a space.
    EXPECT_EQ(r.w.unit.serialnumber, "0 A FF 10 2C 3A 3 4 5 6 ");
    EXPECT_EQ(r.unit.serialnumber, r.w.unit.serialnumber);

    // Below the last row: nothing selected, the fields stay.
    r.w.discovery.lb2_CellClick(5, 0);
    EXPECT_EQ(r.w.discovery.lb2.list_index(), -1);
    EXPECT_EQ(r.w.unit.Tunit.text(), "Room A");
}

// A complete dotted address lights the lamp green and becomes the suggested address; an incomplete
// one turns it white and clears the suggestion.
TEST(LinkWindow, TypedAddressLightsTheLamp) {
    link_rig r;
    r.w.discovery.ip1.set_text("192.168.1.20");
    EXPECT_EQ(r.w.discovery.led_ip.fill(), link::green);
    EXPECT_EQ(r.w.discovery.suggestedip(), "192.168.1.20");
    r.w.discovery.ip1.set_text("192.168.1.");
    EXPECT_EQ(r.w.discovery.led_ip.fill(), link::white);
    EXPECT_EQ(r.w.discovery.suggestedip(), "");
}

// The Suggested line is logged above the All line. A unicast target from the settings gets one
// datagram on the configured port and no per-interface copies.
TEST(LinkWindow, DiscoverLogsSuggestedLineAboveAllLine) {
    {
        // The fake socket records; nothing here reaches a network.
        link_rig r;
        r.w.discovery.ip1.set_text("192.0.2.77");
        r.w.discovery.ksend_Action();
        EXPECT_EQ(r.w.transport.Listbox1.row(0), "Suggested:192.0.2.77:@QZdev");
        EXPECT_EQ(r.w.transport.Listbox1.row(1), "All:255.255.255.255:@QZdev");
        EXPECT_EQ(r.sent_to("192.0.2.77"), std::vector<std::string>{"@QZdev"});
    }
    link_settings s;
    s.target = "127.0.0.1";
    s.port = 40004;
    link_rig r(s, two_lans());
    r.w.discovery.ip1.set_text("127.0.0.2");
    r.w.discovery.ksend_Action();
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "Suggested:127.0.0.2:@QZdev");
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "All:127.0.0.1:@QZdev");
    // Two sends: the target and the typed address, with the target first.
    ASSERT_EQ(r.socket.sends.size(), 2u) << "a unicast target gets no subnet copies";
    EXPECT_EQ(r.socket.sends[0].address, "127.0.0.1");
    EXPECT_EQ(r.socket.sends[0].port, 40004);
    EXPECT_EQ(r.socket.sends[0].data, "@QZdev");
    EXPECT_EQ(r.socket.sends[1].address, "127.0.0.2");
    // The target itself typed as the address: one datagram, not the same one twice.
    r.socket.sends.clear();
    // Typing the target itself as the address sends it once and logs only the All line.
    r.w.discovery.ip1.set_text("127.0.0.1");
    r.w.discovery.ksend_Action();
    EXPECT_EQ(r.socket.sends.size(), 1u);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "All:127.0.0.1:@QZdev");
}

// With no interface chosen, the broadcast goes out once on each non-loopback interface (indices 2
// and 3), and the suggested unicast goes with interface 0. Choosing an interface rebinds the
// socket and limits sends to that interface.
TEST(LinkWindow, BroadcastGoesOnceOutOfEachInterface) {
    // The fake socket records; nothing here reaches a network.
    link_rig r({}, two_lans());
    // The list holds a Default entry plus one per interface, the loopback included.
    EXPECT_EQ(r.w.transport.net.rows(), (std::vector<std::string>{"Default", "N/W-0", "N/W-1", "N/W-2"}));
    EXPECT_EQ(r.w.transport.net.list_index(), 0);
    auto sent = [&r] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& s : r.socket.sends)
            out.emplace_back(s.address, s.interface_index);
        return out;
    };
    using sends = std::vector<std::pair<std::string, int>>;
    r.w.discovery.ip1.set_text("192.0.2.77");
    r.w.discovery.ksend_Action();
    // No subnet-directed copies: those reach a unit on the default route's subnet a second time.
    EXPECT_EQ(sent(), (sends{{"255.255.255.255", 2}, {"255.255.255.255", 3}, {"192.0.2.77", 0}}));
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "Suggested:192.0.2.77:@QZdev");
    // Lines are logged newest first, so eth0's broadcast, which is sent first, appears below
    // eth1's.
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "All:255.255.255.255 via eth1:@QZdev");
    EXPECT_EQ(r.w.transport.Listbox1.row(2), "All:255.255.255.255 via eth0:@QZdev");
    r.w.discovery.ip1.set_text("");

    // Choosing eth1 closes and rebinds the socket, and shows that interface's address.
    r.w.transport.net.set_list_index(3); // eth1
    EXPECT_EQ(r.socket.closes, 1);
    EXPECT_EQ(r.socket.binds, 2);
    EXPECT_EQ(r.w.transport.localaddress.text(), "198.51.100.7");
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "UDP1 connected to 0.0.0.0-10008");
    r.socket.sends.clear();
    r.w.discovery.ksend_Action();
    EXPECT_EQ(sent(), (sends{{"255.255.255.255", 3}}));
    // The direct sends (names, pallet, address) go the same way.
    r.discover(odd_serial(), 5, "198.51.100.9");
    r.w.commands.kpallet_Action();
    EXPECT_EQ(sent(), (sends{{"255.255.255.255", 3}}));

    // Rescanning clears the selection; choosing Default again removes the interface and restores
    // the first LAN's address.
    r.w.transport.scan_Action();
    EXPECT_EQ(r.w.transport.net.list_index(), -1);
    EXPECT_EQ(r.w.transport.net.row_count(), 4);
    r.w.transport.net.set_list_index(0);
    EXPECT_FALSE(r.w.transport.iface().has_value());
    EXPECT_EQ(r.w.transport.localaddress.text(), "192.0.2.10");
}

// Discover resets the lamps to white. A reply lights its lamp when its first byte is "*" and its
// token matches regardless of case, even with a space before the comma.
TEST(LinkWindow, LampsFollowReplies) {
    link_rig r;
    r.discover();
    for (auto* led : {&r.w.commands.led1, &r.w.commands.led2, &r.w.commands.led3})
        led->set_fill(link::green);
    r.w.discovery.ksend_Action();
    for (auto* led : {&r.w.commands.led1, &r.w.commands.led2, &r.w.commands.led3})
        EXPECT_EQ(led->fill(), link::white);
    r.socket.receive("*qzzorio");
    r.socket.receive("*QZpallet ,ok");
    r.socket.receive(" *QZzorname"); // not a reply: its first byte is not "*"
    EXPECT_EQ(r.w.commands.led1.fill(), link::green);
    EXPECT_EQ(r.w.commands.led2.fill(), link::white);
    EXPECT_EQ(r.w.commands.led3.fill(), link::green);
    // A reply with an unknown token is logged but lights no lamp.
    r.socket.receive("*QZother,x");
    r.socket.receive("QZzorname"); // no "*": dropped unlogged
    EXPECT_EQ(r.w.commands.led2.fill(), link::white);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "Data Received");
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "udp1:*QZother,x");
}

// The alarm counts only the ticks after a send, fires on the fourth, and fires once. Any datagram
// received in the meantime disarms it.
TEST(LinkWindow, NoReplyAlarmFiresAtTheFourthTick) {
    link_rig r;
    // Ticks before the Discover are not counted.
    r.timer.tick(7);
    r.w.discovery.ksend_Action();
    r.timer.tick(3);
    EXPECT_NE(r.w.transport.Listbox1.row(0), no_reply_text);
    r.timer.tick();
    EXPECT_EQ(r.w.transport.Listbox1.row(0), no_reply_text);
    r.timer.tick(10);
    // The Discover's All line is still second, so no further alarm rows were added.
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "All:255.255.255.255:@QZdev") << "fires once";

    // Any datagram, even one that is not a reply, disarms it.
    r.w.discovery.ksend_Action();
    r.timer.tick(2);
    r.socket.receive("noise");
    r.timer.tick(5);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "All:255.255.255.255:@QZdev");
}

// A datagram longer than 1500 bytes still goes out but raises a box; exactly 1500 bytes raises
// none.
TEST(LinkWindow, LongMessageWarnsAndIsSent) {
    link_rig r;
    r.w.transport.Tx_udp(std::string(1501, 'x'));
    EXPECT_EQ(r.plat.messages, std::vector<std::string>{" UDP Datagram to Log"});
    EXPECT_EQ(r.socket.sends.size(), 1u);
    r.w.transport.Tx_udp(std::string(1500, 'x'));
    EXPECT_EQ(r.plat.messages.size(), 1u);
}

// The outer tab sets the window width; the command tab asks to discover first when no unit is
// known but still moves to the tab. BevelButton2 hides the window and BevelButton1 clears the log.
TEST(LinkWindow, TabsAndButtons) {
    link_rig r;
    r.w.TabPanel2_Change(1);
    EXPECT_EQ(r.w.width(), 1220);
    r.w.TabPanel2_Change(0);
    EXPECT_EQ(r.w.width(), 732);
    r.w.commands.TabPanel3_Change(2);
    EXPECT_EQ(r.plat.messages, std::vector<std::string>{discover_first_text});
    EXPECT_EQ(r.w.commands.TabPanel3.value(), 2);
    r.discover();
    r.w.commands.TabPanel3_Change(3);
    EXPECT_TRUE(r.plat.messages.empty());
    r.w.window.show();
    r.w.BevelButton2.push();
    EXPECT_FALSE(r.w.window.visible());
    r.w.transport.BevelButton1.push();
    EXPECT_EQ(r.w.transport.Listbox1.row_count(), 0);
}

// The window's unit controls start from the stored unit fields and write back to them. Copyip
// copies the last address and name into the current ones, and unit_fields_read reloads the saved
// ones.
TEST(LinkWindow, UnitFieldsFollowTheControls) {
    fake_platform plat;
    unit_fields unit{"1 2 FF ", "192.0.2.7", "Room C", "192.0.2.8", "Room D"};
    fake_socket socket;
    fake_timer timer;
    fake_interfaces ifaces;
    orvel_window w(plat, unit, {socket, timer, ifaces}, {});
    EXPECT_EQ(w.unit.serialnumber, "1 2 FF ");
    EXPECT_EQ(w.unit.orvelip.text(), "192.0.2.7");
    EXPECT_EQ(w.unit.Tunit.text(), "Room C");
    EXPECT_EQ(w.unit.lastip.text(), "192.0.2.8");
    EXPECT_EQ(w.unit.lastname.text(), "Room D");

    w.Copyip();
    EXPECT_EQ(unit.address, "192.0.2.8");
    EXPECT_EQ(unit.name, "Room D");
    // Setting the serial through the window writes straight into the stored fields.
    w.unit.serialnumber = "A ";
    EXPECT_EQ(unit.serialnumber, "A ");

    unit.saved_address = "192.0.2.9";
    unit.saved_name = "Room E";
    w.unit_fields_read();
    EXPECT_EQ(w.unit.lastip.text(), "192.0.2.9");
    EXPECT_EQ(w.unit.lastname.text(), "Room E");
}

// Destroying the window stops the timer, unbinds the socket and removes both callbacks, so the
// services it used are left with nothing to call.
TEST(LinkWindow, DestroyedWindowLeavesTheServicesInert) {
    fake_platform plat;
    unit_fields unit;
    fake_socket socket;
    fake_timer timer;
    fake_interfaces ifaces;
    {
        orvel_window w(plat, unit, {socket, timer, ifaces}, {});
        w.open();
    }
    EXPECT_FALSE(timer.running);
    EXPECT_FALSE(socket.bound());
    EXPECT_FALSE(socket.on_datagram);
    EXPECT_FALSE(timer.on_tick);
}
