#pragma once
// The command tabs of the device-link window: the data blocks with their lamps, the unit's setup file
// both ways, restart and the trims, each sent to the unit chosen in the device list. The tab that sets
// the unit's address and name holds the unit group's controls.
#include <cstdint>
#include <string>
#include <vector>

#include "base/controls.h"
#include "blocks/error_check.h"
#include "link/link_controls.h"
#include "link/link_services.h"
#include "link/reply_parser.h"

namespace orvel {

class orvel_window;

class command_group {
public:
    command_group(orvel_window& owner, link_payloads payloads);
    command_group(const command_group&) = delete;
    command_group& operator=(const command_group&) = delete;

    link::tab_panel TabPanel3{"TabPanel3",
                              {"Program", "Save/Recall Setup", "Set Orvel IP / Name",
                               "Set VK24/Tavix 720 Name", "Save/Recall trims"}};
    // Tab 0 "Program" (with the discovery group's Discover key and typed address)
    button ksetzorio{"ksetzorio", "Set ZOR I/O map"};
    button ksetzorname{"ksetzorname", "Set ZOR I/O Names "};
    button kpallet{"kpallet", "Set ZOR Pallet Names"};
    link::lamp led1{"led1"};
    link::lamp led2{"led2"};
    link::lamp led3{"led3"};
    // Tab 1 "Save/Recall Setup"
    button getqzc{"getqzc", "Save Orvel setup to file"};
    button putqzc{"putqzc", "Set Orvel setup from file"};
    button BevelButton3{"BevelButton3", "Restart Orvel"};
    label Label6{"Label6", "Save / Recall User Keys, Setup and Calibration "};
    // Tab 3 "Set VK24/Tavix 720 Name": the button has no action and stays disabled.
    group_box tavix_group{"tavix_group", "VK24/Tavix 720 Device Name"};
    text_field TextField1{"TextField1"};
    button BevelButton4{"BevelButton4", "Set KEL/Tavix Name"};
    // Tab 4 "Save/Recall trims"
    button krecalltrims{"krecalltrims", "Recall Trims"};
    button ksettrims{"ksettrims", "Set Trims"};
    button kresettrims{"kresettrims", "Reset Trims"};

    /// A setup-file request was sent and its answer has not come yet.
    bool setup_file_requested() const { return setup_file_requested_; }

    /// Warns when a command tab is chosen before any unit was discovered (the tab still changes).
    void TabPanel3_Change(int t);
    void ksetzorio_Action();
    void ksetzorname_Action();
    void kpallet_Action();
    void getqzc_Action();
    void putqzc_Action();
    void BevelButton3_Action();
    void krecalltrims_Action();
    void ksettrims_Action();
    void kresettrims_Action();
    /// A command to the selected unit: command + its raw serial + payload, through Tx_udp. True when it
    /// was sent.
    bool Tx2selected(const std::string& c, const std::string& p, bool await_reply = true);
    /// Offers a received calibration file for saving and writes it atomically.
    void saveorvelqzc(const std::string& data);
    void Flagerror();

    // --- for the window and its other groups ---
    /// A unit's answer other than to discovery: a setup file, or a block acknowledged.
    void answered(const link::reply& r);
    /// The no-reply alarm fired: the lamps still waiting turn red.
    void no_reply();
    /// Every lamp white, none waiting.
    void clear_lamps();
    /// The commands that need a discovered unit, here and on the address tab.
    void set_unit_commands_enabled(bool e);
    /// As a new window: no request pending, lamps white, commands off, the first tab.
    void reset();

private:
    /// A lamp's command was acknowledged: green, and no longer waiting.
    void acknowledged(link::lamp& lamp);
    /// A lamp's command was sent: white until acknowledged, red if the alarm fires first.
    void waiting(link::lamp& lamp);
    /// The unit a data block goes to: nothing when the unit's data format carries no blocks (said in
    /// a message) or no unit is selected.
    const std::string* block_target();
    /// The checks of Tx2selected before a question is asked: false (with the message) when the
    /// command cannot go.
    bool can_send_to_selected();
    /// Before a block is sent: with findings about it, one question lists them and asks `question`
    /// (or whether to send anyway); without, only `question` is asked, if any. True: send.
    bool send_despite_findings(blocks::data_block which, const char* block_name, const char* question);

    orvel_window& owner_;
    link_payloads payloads_;
    bool setup_file_requested_ = false;
    /// Lamps whose command awaits its acknowledgement; they turn red when the alarm fires.
    std::vector<link::lamp*> waiting_lamps_;
};

} // namespace orvel
