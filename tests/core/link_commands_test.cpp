// The command tabs of the device-link window: data-format gates, the datagrams each command sends,
// SetIP+Name, the calibration file both ways and the trims questions.
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "files/read_file.h"
#include "files/write_file.h"
#include "link/commands.h"

#include "fake_link.h"

using namespace orvel;
using namespace orvel::testing;

namespace {

// Expected refusal text when the unit's data format is below a command's accepted range; the rows
// pair it with formats 2 and 4.
constexpr const char* flag_old = "Unrecognised Data Format Please update the Orvel Software";
// Expected refusal text when the unit's data format is above the accepted range; the rows pair it
// with format 9.
constexpr const char* flag_new = "Unrecognised Data Format Please update this Software";
// Serial shared by every test here, so the expected datagrams can embed it after each command
// token.
const std::string serial = odd_serial();

// Bytes a calibration file may hold: commas, zero bytes, CR LF, 0xFF.
const std::string calibration = std::string("cal,\0\r\n,\xFF\x00:end\n", 15);

} // namespace

// Runs each command handler against a unit of a given data format and checks that it either
// refuses with one message box or sends exactly one broadcast datagram. The rows show each
// command's accepted range: for example, ksetzorio refuses 2 and 4 with flag_old, sends at 5 and
// 6, and refuses 9 with flag_new.
TEST(LinkCommands, DataFormatGates) {
    using handler = void (command_group::*)();
    // One table row: which handler to call, the data format the unit reports, and either the
    // refusal text or the datagram expected.
    struct row {
        const char* name;
        handler h;
        int v;
        std::string message; // empty: sent
        std::string datagram;
    };
    // Copied into a std::string so the read-file commands can share the same row type as the
    // format-gated ones.
    const std::string old_unit = old_unit_text;
    // The names and getqzc rows show per-format payloads: ksetzorname ends in NAMES5 or NAMES6 to
    // match the unit's format, while getqzc sends the bare token plus serial at 4 and at 9.
    const std::vector<row> rows{
        {"ksetzorio", &command_group::ksetzorio_Action, 2, flag_old, ""},
        {"ksetzorio", &command_group::ksetzorio_Action, 4, flag_old, ""},
        {"ksetzorio", &command_group::ksetzorio_Action, 5, "", "@QZzorio" + serial + "IOMAP"},
        {"ksetzorio", &command_group::ksetzorio_Action, 6, "", "@QZzorio" + serial + "IOMAP"},
        {"ksetzorio", &command_group::ksetzorio_Action, 9, flag_new, ""},
        {"ksetzorname", &command_group::ksetzorname_Action, 4, flag_old, ""},
        {"ksetzorname", &command_group::ksetzorname_Action, 5, "", "@QZzorname" + serial + "NAMES5"},
        {"ksetzorname", &command_group::ksetzorname_Action, 6, "", "@QZzorname" + serial + "NAMES6"},
        {"ksetzorname", &command_group::ksetzorname_Action, 9, flag_new, ""},
        {"kpallet", &command_group::kpallet_Action, 2, flag_old, ""},
        {"kpallet", &command_group::kpallet_Action, 6, "", "@QZpallet" + serial + "PALLET"},
        {"kpallet", &command_group::kpallet_Action, 9, flag_new, ""},
        {"getqzc", &command_group::getqzc_Action, 2, old_unit, ""},
        {"getqzc", &command_group::getqzc_Action, 4, "", "@QZgetqzc" + serial},
        {"getqzc", &command_group::getqzc_Action, 9, "", "@QZgetqzc" + serial},
        {"putqzc", &command_group::putqzc_Action, 2, old_unit, ""},
        {"BevelButton3", &command_group::BevelButton3_Action, 2, old_unit, ""},
        {"BevelButton3", &command_group::BevelButton3_Action, 4, "", "@QZrestart" + serial},
        {"krecalltrims", &command_group::krecalltrims_Action, 2, old_unit, ""},
        {"krecalltrims", &command_group::krecalltrims_Action, 5, "", "@QZGettrims" + serial},
        {"ksettrims", &command_group::ksettrims_Action, 2, old_unit, ""},
        {"kresettrims", &command_group::kresettrims_Action, 2, old_unit, ""},
    };
    // A fresh rig for each row, so lamps, log rows and sends from one row cannot leak into the
    // next.
    for (const auto& c : rows) {
        link_rig r;
        r.discover(serial, c.v);
        r.plat.answers = {true}; // the trims commands ask first
        (r.w.commands.*c.h)();
        // Label added to each failed expectation so a failure names the command and format, for
        // example "kpallet v=9".
        std::string where = std::string(c.name) + " v=" + std::to_string(c.v);
        if (c.message.empty()) {
            EXPECT_TRUE(r.plat.messages.empty()) << where;
            // An accepted command sends one datagram to the broadcast address; with no typed
            // address there is no unicast copy.
            EXPECT_EQ(r.sent_to("255.255.255.255"), std::vector<std::string>{c.datagram}) << where;
        } else {
            EXPECT_EQ(r.plat.messages, std::vector<std::string>{c.message}) << where;
            // A refused command must not reach the socket, and must not open a file dialog either,
            // which matters for putqzc.
            EXPECT_TRUE(r.socket.sends.empty()) << where;
            EXPECT_TRUE(r.plat.open_requests.empty()) << where;
        }
    }
}

// A selected-unit command logs three rows with the newest on top: the bare token first, then the
// All line, then the Suggested line. It also arms the no-reply alarm.
TEST(LinkCommands, SelectedUnitCommandLogsTokenThenAllLineAndArmsTheAlarm) {
    link_rig r;
    r.discover();
    r.w.discovery.ip1.set_text("192.0.2.50");
    r.w.commands.krecalltrims_Action();
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "Suggested:192.0.2.50:@QZGettrims" + serial);
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "All:255.255.255.255:@QZGettrims" + serial);
    EXPECT_EQ(r.w.transport.Listbox1.row(2), "@QZGettrims");
    // The typed address gets its own copy besides the broadcast.
    EXPECT_EQ(r.sent_to("192.0.2.50").size(), 1u);
    // Four timer ticks without any datagram arriving make the alarm text the newest log row.
    r.timer.tick(4);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), no_reply_text);
}

// ksetzorio sends a broadcast plus a copy to the typed address, while names and pallet go only to
// the target. Each of the three lamps follows its own reply.
TEST(LinkCommands, BlockCommandsAndTheirLamps) {
    link_rig r;
    r.discover(serial, 5);
    r.w.discovery.ip1.set_text("192.0.2.50");

    r.w.commands.ksetzorio.push();
    auto io = "@QZzorio" + serial + "IOMAP";
    // With the Suggested and All lines logged after it, the full message ends up third from the
    // top.
    EXPECT_EQ(r.w.transport.Listbox1.row(2), io)
        << "the whole message, then the All line and the Suggested line";
    EXPECT_EQ(r.sent_to("192.0.2.50"), std::vector<std::string>{io});

    // Names and pallet go straight to the target: no copy, no All line; they still arm the alarm.
    r.socket.sends.clear();
    r.w.commands.ksetzorname.push();
    r.w.commands.kpallet.push();
    // The typed address got nothing from names or pallet; the sends were cleared just before.
    EXPECT_EQ(r.sent_to("192.0.2.50").size(), 0u);
    // Each of the direct sends logs its whole message as one row, with pallet on top because it
    // was pressed last.
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "@QZpallet" + serial + "PALLET");
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "@QZzorname" + serial + "NAMES5");
    // Replies are matched by the token after "*"; led1 answers zorio, led2 answers zorname and
    // led3 answers pallet.
    r.socket.receive("*QZzorio,");
    r.socket.receive("*QZzorname,");
    EXPECT_EQ(r.w.commands.led1.fill(), link::green);
    EXPECT_EQ(r.w.commands.led2.fill(), link::green);
    // Pallet had no reply, so its lamp stays white rather than turning green.
    EXPECT_EQ(r.w.commands.led3.fill(), link::white);
    // Pressing a command again puts its lamp back to white until a new reply arrives.
    r.w.commands.ksetzorname.push();
    EXPECT_EQ(r.w.commands.led2.fill(), link::white);
    // The second names press armed the alarm again, and with no datagram after it the alarm fires
    // on the fourth tick.
    r.timer.tick(4);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), no_reply_text);
}

// SetIP+Name broadcasts the new address and name in one fixed-size datagram. It then empties the
// device list and disables the unit buttons, so the unit must be discovered again.
TEST(LinkCommands, SetIpAndName) {
    link_rig r;
    r.discover();
    r.w.discovery.ip1.set_text("192.0.2.50");
    r.w.unit.orvelip.set_text(" 192.168.1.20\t"); // blanks around a pasted address are not part of it
    r.w.unit.Tunit.set_text("Studio B");
    r.w.unit.ksetip.push();
    // The trimmed address is written back into the field.
    EXPECT_EQ(r.w.unit.orvelip.text(), "192.168.1.20");
    auto expect = "@QZsetip" + serial + "\xC0\xA8\x01\x14" + "Studio B  ";
    // 8 + 10 + 4 + 10 = 32, which holds because the serial is 10 bytes long.
    ASSERT_EQ(expect.size(), 32u);
    EXPECT_EQ(r.sent_to("255.255.255.255"), std::vector<std::string>{expect});
    EXPECT_EQ(r.socket.sends.size(), 1u) << "no copy to the typed address";
    EXPECT_EQ(r.w.transport.Listbox1.row(0), expect);
    // The list is emptied because the unit's address and name no longer match the row that was
    // shown.
    EXPECT_EQ(r.w.discovery.lb2.row_count(), 0);
    for (auto* b : {&r.w.commands.ksetzorio, &r.w.commands.ksetzorname, &r.w.commands.kpallet,
                    &r.w.unit.ksetip, &r.w.unit.kcopy})
        EXPECT_FALSE(b->enabled()) << b->name();
    // Eight ticks is twice the usual alarm delay, yet the top log row is still the SetIP message.
    r.timer.tick(8);
    EXPECT_NE(r.w.transport.Listbox1.row(0), no_reply_text) << "SetIP+Name arms no alarm";
    // With the list empty, switching the command tab asks the user to discover first.
    r.w.commands.TabPanel3_Change(1);
    EXPECT_EQ(r.plat.messages, std::vector<std::string>{discover_first_text});
}

// A name longer than 10 bytes is cut to 10: "Control Room 2" (14 bytes) becomes "Control Ro". The
// cut name goes into the field, the stored unit fields and the datagram.
TEST(LinkCommands, SetIpCutsALongName) {
    link_rig r;
    r.discover();
    r.w.unit.orvelip.set_text("10.0.0.5");
    r.w.unit.Tunit.set_text("Control Room 2");
    r.w.unit.ksetip_Action();
    EXPECT_EQ(r.w.unit.Tunit.text(), "Control Ro");
    EXPECT_EQ(r.unit.name, "Control Ro");
    ASSERT_EQ(r.socket.sends.size(), 1u);
    // The name starts at byte 22, which is 8 for the token, 10 for the serial and 4 for the
    // address.
    EXPECT_EQ(r.socket.sends[0].data.substr(22), "Control Ro");
}

// Each refused SetIP+Name shows one box, sends nothing and leaves the discovered row in place.
TEST(LinkCommands, SetIpRefusals) {
    struct row {
        const char* password;
        const char* address;
        const char* message;
        // Left null, the name field keeps the name taken from discovery.
        const char* name = nullptr;
    };
    const row rows[] = {
        // A comma would shift the fields of the unit's own discovery answers.
        {"5273", "192.168.1.20", unit_name_refused_text, "Studio A, B"},
        {"5273", "192.168.1.20", unit_name_refused_text, "A\x1b]0;x\x07"},
        {"1234", "192.168.1.20", "Enter Password"},
        {"5273", "192.168.1.", "Enter IP address for Orvel"},
        {"5273", "", "Enter IP address for Orvel"},
        {"5273", "192.168.1", "Enter IP address for Orvel"},
        {"5273", "300.1.1.1", "Enter IP address for Orvel"},
        {"5273", "a.b.c.d", "Enter IP address for Orvel"},
    };
    for (const auto& c : rows) {
        link_rig r;
        r.discover();
        r.w.unit.tpassword.set_text(c.password);
        r.w.unit.orvelip.set_text(c.address);
        if (c.name) r.w.unit.Tunit.set_text(c.name);
        r.w.unit.ksetip_Action();
        EXPECT_EQ(r.plat.messages, std::vector<std::string>{c.message}) << c.address;
        EXPECT_TRUE(r.socket.sends.empty()) << c.address;
        // The list still holds its one row, unlike a successful send, which empties it.
        EXPECT_EQ(r.w.discovery.lb2.row_count(), 1) << c.address;
    }
}

// The password field is filled from the access code in the settings, not from the built-in
// default. That code then passes the password check.
TEST(LinkCommands, AccessCodeComesFromTheSettings) {
    link_settings s;
    s.access_code = "0042";
    link_rig r(s);
    EXPECT_EQ(r.w.unit.tpassword.text(), "0042");
    r.discover();
    r.w.unit.orvelip.set_text("10.0.0.5");
    r.w.unit.ksetip_Action();
    // One send shows that "0042" was accepted where the default would otherwise be expected.
    EXPECT_EQ(r.socket.sends.size(), 1u);
}

// Without a selected unit no command goes: with units listed the status line asks for a choice;
// with none, a box says to discover first.
TEST(LinkCommands, NoSelectedRowSendsNothing) {
    using handler = std::function<void(orvel_window&)>;
    // SetIP+Name comes from the unit group, so it is wrapped in a lambda next to the command_group
    // member pointers added below.
    std::vector<handler> presses{[](orvel_window& w) { w.unit.ksetip_Action(); }};
    for (auto h :
         {&command_group::ksetzorio_Action, &command_group::ksetzorname_Action,
          &command_group::kpallet_Action, &command_group::getqzc_Action, &command_group::putqzc_Action,
          &command_group::BevelButton3_Action, &command_group::krecalltrims_Action,
          &command_group::ksettrims_Action, &command_group::kresettrims_Action})
        presses.push_back([h](orvel_window& w) { (w.commands.*h)(); });
    // Covers both cases: units listed but none selected, and the list emptied.
    for (bool listed : {true, false}) {
        for (const handler& h : presses) {
            link_rig r;
            r.discover();
            if (!listed) r.w.discovery.lb2.delete_all_rows();
            r.w.unit.orvelip.set_text("10.0.0.5");
            r.w.discovery.lb2_CellClick(7, 0); // below the last row
            // A Yes is queued for any confirmation, so a send that does not happen cannot be put
            // down to a No answer.
            r.plat.answers = {true};
            // Clears the discovery broadcast so that only sends made by the handler are counted.
            r.socket.sends.clear();
            h(r.w);
            if (listed) {
                EXPECT_TRUE(r.plat.messages.empty());
                EXPECT_EQ(r.w.discovery.lstatus.text(), choose_unit_text);
            } else {
                EXPECT_EQ(r.plat.messages, std::vector<std::string>{discover_first_text});
                EXPECT_EQ(r.w.discovery.lstatus.text(), "");
            }
            EXPECT_TRUE(r.socket.sends.empty());
            EXPECT_TRUE(r.plat.open_requests.empty());
            // The selection check comes before any question, so no confirmation is asked either.
            EXPECT_TRUE(r.plat.questions.empty());
        }
    }
}

// A received calibration reply is written to the path chosen in the save dialog, byte for byte,
// including zero bytes, CR LF and 0xFF. Cancelled and failing saves are covered too.
TEST(LinkCommands, ReceivedCalibrationFileIsSavedByteForByte) {
    temp_dir dir;
    link_rig r;
    r.discover();
    auto path = (dir.path() / "unit1.qzc").string();
    // The fake save dialog returns this path once; later requests find no answer queued.
    r.plat.save_answers = {path};
    r.w.commands.getqzc_Action();
    // The payload is everything after "*QZgetqzc,".
    r.socket.receive("*QZgetqzc," + calibration);
    ASSERT_EQ(r.plat.save_requests.size(), 1u);
    EXPECT_EQ(r.plat.save_requests[0].suggested_name, "setcal.qzc");
    std::string written;
    ASSERT_TRUE(files::read_file(path, written));
    // Comparing whole strings checks every byte, including bytes after an embedded zero.
    EXPECT_EQ(written, calibration);
    // The log shows the raw datagram under a "Data Received" header line, with the header on top.
    EXPECT_EQ(r.w.transport.Listbox1.row(0), "Data Received");
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "udp1:*QZgetqzc," + calibration);

    // Cancelled: nothing written.
    r.w.commands.getqzc_Action();
    r.socket.receive("*QZgetqzc,other");
    // The directory still holds only unit1.qzc, because the cancelled save wrote nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A file that cannot be written is reported.
    r.plat.save_answers = {(dir.path() / "missing" / "x.qzc").string()};
    r.w.commands.getqzc_Action();
    r.socket.receive("*QZgetqzc,other");
    ASSERT_EQ(r.plat.messages.size(), 1u);
    // The failure is reported in one box whose text contains "Could not write".
    EXPECT_NE(r.plat.messages[0].find("Could not write"), std::string::npos);
}

// A calibration reply opens the save dialog only while a getqzc request is pending. The request is
// cleared by the first reply and is never set by a refused press.
TEST(LinkCommands, OneSetupFilePerRequest) {
    link_rig r;
    r.discover();
    // Before any request: another computer's answer, or a stale one.
    r.socket.receive("*QZgetqzc,early");
    EXPECT_TRUE(r.plat.save_requests.empty());
    EXPECT_EQ(r.w.transport.Listbox1.row(1), unrequested_setup_text);
    // A unit answering twice opens one dialog; the second answer is logged only.
    r.w.commands.getqzc_Action();
    EXPECT_TRUE(r.w.commands.setup_file_requested());
    r.socket.receive("*QZgetqzc,first");
    // The duplicate comes after the pending request has been consumed, so it only adds a log row.
    r.socket.receive("*QZgetqzc,first");
    EXPECT_EQ(r.plat.save_requests.size(), 1u);
    EXPECT_EQ(r.w.transport.Listbox1.row(1), unrequested_setup_text);
    // A refused request awaits nothing.
    r.w.discovery.orveldataformat = 2;
    r.w.commands.getqzc_Action();
    EXPECT_FALSE(r.w.commands.setup_file_requested());
}

// Commands the unit does not answer send one datagram each and never arm the no-reply alarm, even
// after ten ticks. krecalltrims, which is answered, still arms it.
TEST(LinkCommands, CommandsTheUnitDoesNotAnswerArmNoAlarm) {
    temp_dir dir;
    auto path = (dir.path() / "usercal.qzc").string();
    // putqzc needs a readable file to send, so one is written first.
    ASSERT_TRUE(files::write_file_atomic(path, "cal"));
    using handler = void (command_group::*)();
    const std::pair<const char*, handler> silent[] = {
        {"putqzc", &command_group::putqzc_Action},
        {"restart", &command_group::BevelButton3_Action},
        {"settrims", &command_group::ksettrims_Action},
        {"resettrims", &command_group::kresettrims_Action},
    };
    for (const auto& [name, h] : silent) {
        link_rig r;
        r.discover();
        // Yes to the confirmation, and the path for putqzc's open dialog; the other commands leave
        // the open answer unused.
        r.plat.answers = {true};
        r.plat.open_answers = {path};
        (r.w.commands.*h)();
        EXPECT_EQ(r.socket.sends.size(), 1u) << name;
        r.timer.tick(10);
        EXPECT_NE(r.w.transport.Listbox1.row(0), no_reply_text) << name;
    }
    // A command the unit answers still does.
    link_rig r;
    r.discover();
    r.w.commands.krecalltrims_Action();
    r.timer.tick(4);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), no_reply_text);
}

// Restart and putqzc ask a question that names the unit. A No stops both, and putqzc asks before
// it opens the file dialog.
TEST(LinkCommands, RestartAndSetupFromFileAskNamingTheUnit) {
    temp_dir dir;
    auto path = (dir.path() / "usercal.qzc").string();
    ASSERT_TRUE(files::write_file_atomic(path, "cal"));
    link_rig r;
    r.discover();
    r.w.commands.BevelButton3_Action(); // answered No
    r.plat.open_answers = {path};
    r.w.commands.putqzc_Action();
    EXPECT_EQ(r.plat.questions,
              (std::vector<std::string>{"Restart Room A?", "Set the setup of Room A from a file?"}));
    EXPECT_TRUE(r.socket.sends.empty());
    EXPECT_TRUE(r.plat.open_requests.empty()) << "asked before the file is chosen";
}

// Lamps still waiting when the alarm fires turn red, while one that already got its reply stays
// green. A new Discover resets them to white.
TEST(LinkCommands, AWaitingLampTurnsRedWhenNoReplyComes) {
    link_rig r;
    r.discover(serial, 5);
    r.w.commands.ksetzorio_Action();
    r.w.commands.kpallet_Action();
    // Only pallet is answered, so led3 turns green and stays green.
    r.socket.receive("*QZpallet");
    r.w.commands.ksetzorname_Action();
    r.timer.tick(4);
    EXPECT_EQ(r.w.transport.Listbox1.row(0), no_reply_text);
    EXPECT_EQ(r.w.commands.led1.fill(), link::red);
    EXPECT_EQ(r.w.commands.led2.fill(), link::red);
    EXPECT_EQ(r.w.commands.led3.fill(), link::green) << "acknowledged before";
    // Discover resets every lamp to white, including a red one.
    r.w.discovery.ksend_Action();
    EXPECT_EQ(r.w.commands.led1.fill(), link::white);
}

// putqzc sends the chosen file's bytes unchanged after the token and serial. A missing file or a
// cancelled dialog sends nothing and shows nothing, while an unreadable path shows an error box.
TEST(LinkCommands, CalibrationFileIsSentBackUnchanged) {
    temp_dir dir;
    auto path = (dir.path() / "usercal.qzc").string();
    ASSERT_TRUE(files::write_file_atomic(path, calibration));
    link_rig r;
    r.discover(serial, 4);
    // One Yes for each of the three putqzc presses below.
    r.plat.answers = {true, true, true};
    // The second press opens a file that was never created; the third finds no answer queued,
    // which acts as a cancel.
    r.plat.open_answers = {path, (dir.path() / "gone.qzc").string()};
    r.w.commands.putqzc_Action();
    EXPECT_EQ(r.plat.open_requests.at(0).suggested_name, "usercal.qzc");
    EXPECT_EQ(r.sent_to("255.255.255.255"), std::vector<std::string>{"@QZputqzc" + serial + calibration});
    // The log keeps only the token, not the binary payload; it is the second row, under the All
    // line.
    EXPECT_EQ(r.w.transport.Listbox1.row(1), "@QZputqzc");

    r.socket.sends.clear();
    r.w.commands.putqzc_Action(); // a file that does not exist
    r.w.commands.putqzc_Action(); // cancelled
    EXPECT_TRUE(r.socket.sends.empty());
    EXPECT_TRUE(r.plat.messages.empty());

    // A file that is there but cannot be read is said so, and nothing goes out.
    r.plat.answers = {true};
    // A directory exists but cannot be read as a file.
    r.plat.open_answers = {dir.path().string()};
    r.w.commands.putqzc_Action();
    EXPECT_TRUE(r.socket.sends.empty());
    ASSERT_EQ(r.plat.messages.size(), 1u);
    // rfind with position 0 returns 0 only when the message starts with this prefix, followed by
    // the reason.
    EXPECT_EQ(r.plat.messages[0].rfind("Could not read the file " + dir.path().string(), 0), 0u);
    EXPECT_EQ(r.plat.message_kinds.at(0), message_kind::error);
}

// Each trims press asks first, and only a Yes sends. With answers No, Yes, No, Yes, only the
// second press of each button sends.
TEST(LinkCommands, TrimsAskFirst) {
    link_rig r;
    r.discover();
    r.plat.answers = {false, true, false, true};
    r.w.commands.ksettrims.push();
    r.w.commands.ksettrims.push();
    r.w.commands.kresettrims.push();
    r.w.commands.kresettrims.push();
    EXPECT_EQ(r.plat.questions,
              (std::vector<std::string>{"Do you want to update all Trims", "Do you want to update all Trims",
                                        "Do You want to reset all Trims to 0",
                                        "Do You want to reset all Trims to 0"}));
    EXPECT_EQ(r.sent_to("255.255.255.255"),
              (std::vector<std::string>{"@QZSettrims" + serial + "TRIMS", "@QZResettrims" + serial}));
}

// For io_map, pallet and trims, findings about that command's own block are listed in a question.
// A No sends nothing and a Yes sends as usual. Findings about other blocks or about names ask
// nothing.
TEST(LinkCommands, BlocksWithFindingsAskOnceAndNoSendsNothing) {
    struct block_case {
        void (command_group::*press)();
        blocks::data_block block;
        std::string question;
        std::string datagram;
    };
    const std::string list =
        "Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8\nand 3 more";
    const block_case cases[] = {
        {&command_group::ksetzorio_Action, blocks::data_block::io_map,
         "The I/O map would not carry what the pages show:\n" + list + "\n\nSend it anyway?",
         "@QZzorio" + serial + "IOMAP"},
        {&command_group::kpallet_Action, blocks::data_block::pallet,
         "The pallet block would not carry what the pages show:\n" + list + "\n\nSend it anyway?",
         "@QZpallet" + serial + "PALLET"},
        {&command_group::ksettrims_Action, blocks::data_block::trims,
         "The trims block would not carry what the pages show:\n" + list +
             "\n\nDo you want to update all Trims",
         "@QZSettrims" + serial + "TRIMS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datagram);
        link_rig r;
        r.discover();
        // The text listing the findings is returned for this block only.
        r.findings[c.block] = list;
        // The first press is answered No and the second Yes.
        r.plat.answers = {false, true};
        (r.w.commands.*c.press)();
        EXPECT_TRUE(r.sent_to("255.255.255.255").empty());
        (r.w.commands.*c.press)();
        // The same question is asked on each press; a No does not stop it from being asked again.
        EXPECT_EQ(r.plat.questions, (std::vector<std::string>{c.question, c.question}));
        EXPECT_EQ(r.sent_to("255.255.255.255"), std::vector<std::string>{c.datagram});
        // Findings about another block ask nothing here; the names block is never asked about.
        r.findings[c.block].clear();
        // The findings move to a block other than the one pressed: pallet for io_map, and io_map
        // for the others.
        r.findings[c.block == blocks::data_block::io_map ? blocks::data_block::pallet
                                                         : blocks::data_block::io_map] = list;
        r.findings[blocks::data_block::names] = list;
        r.plat.questions.clear();
        // Trims still asks its usual question, which this Yes answers.
        r.plat.answers = {true};
        (r.w.commands.*c.press)();
        r.w.commands.ksetzorname_Action();
        // Only trims asks, and only its usual question. io_map and pallet ask nothing, and the
        // names press never asks.
        EXPECT_EQ(r.plat.questions.size(), c.block == blocks::data_block::trims ? 1u : 0u);
    }
}

// After discovery enables kcopy, pressing it copies the saved address and name into the address
// and name fields.
TEST(LinkCommands, CopySaved) {
    link_rig r;
    r.w.unit.lastip.set_text("192.0.2.8");
    r.w.unit.lastname.set_text("Room D");
    r.discover(serial, 5, "192.0.2.8");
    r.w.unit.kcopy.push();
    EXPECT_EQ(r.w.unit.orvelip.text(), "192.0.2.8");
    EXPECT_EQ(r.w.unit.Tunit.text(), "Room D");
}
