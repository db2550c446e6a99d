#pragma once
// The device-link window model `orvel`: discovery and the device list, the link log, the choice of
// network interface, the no-reply alarm, and the commands sent to the selected unit. It owns no
// platform resource: the socket, the timer and the interface list are services handed in, and the
// unit fields of the setup file are a struct it keeps in step with its controls.
//
// Members live in: orvel_window.cpp (construction, controls, unit fields, window events),
// orvel_window_transport.cpp (socket, interfaces, sending, receiving, the alarm),
// orvel_window_discovery.cpp (reply parsing, the device list, the typed address),
// orvel_window_commands.cpp (the command tabs), orvel_window_panel.cpp (the front panel on the second
// page: its keys, pop-up, banks and meter bridge).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/controls.h"
#include "base/platform.h"
#include "base/qzkey.h"
#include "link/link_controls.h"
#include "link/link_settings.h"
#include "blocks/error_check.h"
#include "link/orvelkey.h"
#include "link/qzmeters.h"
#include "link/reply_parser.h"
#include "link/transport.h"
#include "pages/unit_fields.h"

namespace orvel {

/// The platform services the window runs on; they must outlive it.
struct link_services {
    link::udp_socket& socket;
    link::repeating_timer& timer;
    link::interface_list& interfaces;
};

/// The data blocks the commands carry, built by the main window from the configuration.
struct link_payloads {
    std::function<std::string()> Orveldata5;
    std::function<std::string()> Orvelnames5;
    std::function<std::string()> Orvelnames6;
    std::function<std::string()> palletnames;
    std::function<std::string()> gettrims;
    /// The error check's findings about a block, one a line as the question before sending lists
    /// them; empty when the block carries what the pages show (or when no one can tell).
    std::function<std::string(blocks::data_block)> findings;
};

// Captions and messages other code (views, tests, orvelctl) refers to.
inline constexpr const char* no_reply_text =
    "Error: 00 - No Reply, try different network interface or set subnet address";
inline constexpr const char* old_unit_text = "Unrecognised Data Format Please update the Orvel S/W";
inline constexpr const char* discover_first_text = "Discover Orvel First";
inline constexpr const char* no_serial_text = "Reply without serial";
inline constexpr const char* unrequested_setup_text = "Unrequested setup file ignored";
inline constexpr const char* different_address_text = "Different IP Address";
/// SetIP+Name refuses a unit name that discovery answers could not carry or a screen could not show.
inline constexpr const char* unit_name_refused_text = "Unit name: no commas or control characters";
/// The status line's word when a command is pressed while units are listed but none is selected.
inline constexpr const char* choose_unit_text = "Choose a unit in the list first";
/// Ends the question listing a block's findings before it is sent.
inline constexpr const char* send_anyway_text = "Send it anyway?";

class orvel_window {
public:
    /// `keys` are the function tables the front panel's keys name their functions from.
    orvel_window(platform& plat, unit_fields& unit, link_services services, link_payloads payloads,
                 link_settings settings = {}, key_tables keys = {});
    virtual ~orvel_window();
    orvel_window(const orvel_window&) = delete;
    orvel_window& operator=(const orvel_window&) = delete;

    /// The platform the window's messages, questions and file dialogs go to, so they belong to this
    /// window rather than to the one that made it. It must outlive its use here; the view that sets
    /// it sets back the first one when it goes.
    void set_platform(platform& plat) { plat_ = &plat; }

    // --- the window itself and the settings it was made with ---
    window_state window;
    /// Window width: 730 as designed, then 1220 on the key-panel tab and 732 on the other.
    int width() const { return width_; }
    const link_settings& settings() const { return settings_; }

    // --- state: the handlers' own (orvelctl also selects a unit through its fields) ---
    /// Data-format version of the selected unit; orvelctl sets it as a click on the device list would.
    std::int32_t orveldataformat = 0;
    /// Serial No. text (hex form) of the device-list row last clicked; this is the unit fields'
    /// member itself, so the setup file reads and writes it directly.
    std::string& serialnumber;
    /// Timer ticks so far, and the tick at which the no-reply alarm fires (0: no reply awaited).
    std::int32_t tcount() const { return tcount_; }
    std::int32_t target1() const { return target1_; }
    /// The typed address when it is valid, else empty; Tx_udp sends a copy of each datagram there.
    const std::string& suggestedip() const { return suggestedip_; }
    /// The interface chosen in `net`, or none for "Default".
    const std::optional<link::ipv4_interface>& iface() const { return iface_; }
    /// Ticks after Discover during which a new unit's answer selects its row (the user's own discovery);
    /// later answers, such as another computer's discovery answered by broadcast, only add rows.
    static constexpr std::int32_t discovery_ticks = 8;
    /// A setup-file request was sent and its answer has not come yet.
    bool setup_file_requested() const { return setup_file_requested_; }

    // --- first page: log, device list, interface ---
    link::tab_panel TabPanel2{"TabPanel2", {"Tab 0", "Tab 1"}};
    /// Units heard, one row each: device, Unit Name, Format, IP Address, Build Date, Serial No. and,
    /// hidden in column 6, the raw serial.
    link::column_list lb2{"lb2"};
    /// The link log, newest line first; it keeps the newest `log_limit` lines.
    list_box Listbox1{"Listbox1"};
    static constexpr int log_limit = 1000;
    button BevelButton1{"BevelButton1", "clear"};
    button BevelButton2{"BevelButton2", "Hide"};
    group_box net_group{"net_group", "Computer Address - Network interface"};
    popup_menu net{"net"};
    label localaddress{"localaddress", "Default"};
    button scan{"scan", "refresh"};
    label TextArea1{"TextArea1"};

    /// The unit the commands go to: name, address and serial as 20 hex digits; empty while none is
    /// selected. Shown above the command tabs.
    label lselected{"lselected"};
    /// The window's status line: why a command did not go (no unit chosen among several).
    label lstatus{"lstatus"};
    link::tab_panel TabPanel3{"TabPanel3",
                              {"Program", "Save/Recall Setup", "Set Orvel IP / Name",
                               "Set VK24/Tavix 720 Name", "Save/Recall trims"}};
    // Tab 0 "Program"
    button ksend{"ksend", "Discover"};
    button ksetzorio{"ksetzorio", "Set ZOR I/O map"};
    button ksetzorname{"ksetzorname", "Set ZOR I/O Names "};
    button kpallet{"kpallet", "Set ZOR Pallet Names"};
    link::lamp led1{"led1"};
    link::lamp led2{"led2"};
    link::lamp led3{"led3"};
    group_box ip_group{"ip_group", "IP Address - If Known"};
    text_field ip1{"ip1"};
    link::lamp led_ip{"led_ip"};
    // Tab 1 "Save/Recall Setup"
    button getqzc{"getqzc", "Save Orvel setup to file"};
    button putqzc{"putqzc", "Set Orvel setup from file"};
    button BevelButton3{"BevelButton3", "Restart Orvel"};
    label Label6{"Label6", "Save / Recall User Keys, Setup and Calibration "};
    // Tab 2 "Set Orvel IP / Name"
    label Label1{"Label1", "Saved IP Addr"};
    label lastip{"lastip", "0.0.0.0"};
    label Label2{"Label2", "Saved Name"};
    label lastname{"lastname"};
    button kcopy{"kcopy", "Copy Saved"};
    label Label3{"Label3", "IP Addr"};
    text_field orvelip{"orvelip"};
    label Label4{"Label4", "Name"};
    text_field Tunit{"Tunit"};
    label Label5{"Label5", "Password"};
    text_field tpassword{"tpassword"};
    button ksetip{"ksetip", "SetIP+Name"};
    // Tab 3 "Set VK24/Tavix 720 Name": the button has no action and stays disabled.
    group_box tavix_group{"tavix_group", "VK24/Tavix 720 Device Name"};
    text_field TextField1{"TextField1"};
    button BevelButton4{"BevelButton4", "Set KEL/Tavix Name"};
    // Tab 4 "Save/Recall trims"
    button krecalltrims{"krecalltrims", "Recall Trims"};
    button ksettrims{"ksettrims", "Set Trims"};
    button kresettrims{"kresettrims", "Reset Trims"};

    // --- second page: the unit's front panel; it works inside the program only ---
    /// Index of the key whose function pop-up is open.
    std::int32_t kindex() const { return kindex_; }
    /// Bank B of the first eight programmable keys shown.
    bool bank() const { return bank_; }
    link::shape Rectangle1{"Rectangle1", false, link::white, link::black, 0};
    /// Indicator keys 0-5 and input keys 0-5: drawn, with no behaviour beyond the press ring.
    qzkey& ind1(int i) { return *ind1_.at(static_cast<std::size_t>(i)); }
    qzkey& kin(int i) { return *kin_.at(static_cast<std::size_t>(i)); }
    /// The SPL read-out.
    link::shape Rectangle2{"Rectangle2", false, link::black, link::black, 0};
    label lspl_value{"lspl_value", "80"};
    label lspl_unit{"lspl_unit", "SPL"};
    /// The programmable keys 0-15; 13 is the knob's push.
    orvelkey& ukey(int i) { return *ukey_.at(static_cast<std::size_t>(i)); }
    /// The function tables the keys and the pop-up offer.
    const key_tables& key_functions() const { return keys_; }
    /// The knob.
    link::shape Oval1{"Oval1", true, link::white, link::black, 1};
    link::shape Oval2{"Oval2", true, link::white, link::black, 3};
    qzkey kdim{"kdim", 100, 45};
    qzkey kmute{"kmute", 100, 45};
    /// The function pop-up: hidden until a right click; its top-left corner in window points.
    popup_menu pu{"pu"};
    int pu_left() const { return pu_left_; }
    int pu_top() const { return pu_top_; }
    /// Raised each time the pop-up is shown, for the view to pop it up (it may be shown already).
    signal<> pu_open;
    button kbank{"kbank", "bank"};
    /// The last key event.
    label Lkbd{"Lkbd"};
    qzmeters qzmeters1{"qzmeters1"};

    void ukey_knobdown(int index, int n);
    void ukey_knobup(int index, int n);
    void ukey_pagedown(int index, int n);
    void ukey_pageup(int index, int n);
    void ukey_userdown(int index, int n);
    void ukey_userup(int index, int n);
    void ukey_rightclick(int index);
    /// Fills the pop-up with key i's table, its bank-A function selected, and shows it.
    void enabpopup(int i);
    void pu_Change();
    /// The user's choice of entry i: runs pu_Change even when i is already the selected entry.
    void pu_choose(int i);
    /// The pop-up closed without a choice.
    void pu_dismiss();
    void kbank_Action();
    void kdim_open1();
    void kdim_action();
    void kmute_open1();
    void kmute_action();
    void Rectangle1_Open();

    // --- window ---
    /// The Open handler: lays out the lists, binds the socket, logs the result and starts the timer.
    void open();
    /// The Close handler: hides the window; the next `show` starts afresh, as a new window would.
    void close();
    /// Shows the window ("Write to Orvel"); after a close by the user it first returns to the state of
    /// a new window: no units, no selection, version 0, lamps white, no request pending.
    void show();
    void BevelButton2_Action();
    void TabPanel2_Change(int t);
    /// Warns when a command tab is chosen before any unit was discovered (the tab still changes).
    void TabPanel3_Change(int t);
    void tpassword_Open();

    // --- unit fields ---
    /// Copies the saved address and name into the address and name fields.
    void Copyip();
    /// Re-reads the saved address and name after a setup file was loaded into the unit fields.
    void unit_fields_read();

    // --- transport ---
    void Chkconnect();
    /// Sends one datagram to the target (a limited broadcast once out of each interface, see
    /// link::broadcast_routes) and to the suggested address, logs it and, for a command the unit
    /// answers, arms the no-reply alarm.
    void Tx_udp(const std::string& m, bool await_reply = true);
    /// A command to the selected unit: command + its raw serial + payload, through Tx_udp. True when it
    /// was sent.
    bool Tx2selected(const std::string& c, const std::string& p, bool await_reply = true);
    void UDPSocket1_DataAvailable(const link::datagram& d);
    void UDPSocket1_Error(int code);
    void Timer1_Action();
    void net_Open();
    void net_Change();
    void scan_Action();
    void BevelButton1_Action();

    // --- discovery and the device list ---
    void ksend_Action();
    /// Ends the Discover early: answers still to come are listed but select nothing, so the unit a
    /// script has selected stays selected.
    void end_discovery() { discovering_ = false; }
    void Udpparse(const link::datagram& d);
    void Setipaddress(const std::string& a);
    void lb2_Open();
    /// A click on the device list; a row outside the list selects nothing and changes no field.
    void lb2_CellClick(int row, int column);
    /// Selects row `row` of the device list as the unit chosen (as a click does, without its fields):
    /// later answers to the same Discover leave the choice alone.
    void choose_unit(int row);
    void ip1_TextChange();
    void Flagerror();

    // --- commands ---
    void ksetzorio_Action();
    void ksetzorname_Action();
    void kpallet_Action();
    void kcopy_Action();
    void ksetip_Action();
    void getqzc_Action();
    void putqzc_Action();
    void BevelButton3_Action();
    void krecalltrims_Action();
    void ksettrims_Action();
    void kresettrims_Action();
    /// Offers a received calibration file for saving and writes it atomically.
    void saveorvelqzc(const std::string& data);

private:
    void log(const std::string& line);
    void arm_alarm();
    /// Back to the state of a new window (see `show`).
    void start_fresh();
    void selected_changed();
    /// The selected unit's name for a question, its serial digits when it has none.
    std::string selected_name() const;
    /// Sends to the target and its subnet-broadcast copies, logging each copy and, when asked, the
    /// target's own "All:" line.
    void send_to_target(const std::string& m, bool log_target);
    void discovery_reply(const link::discovery_reply& r, const std::string& source_address);
    /// A lamp's command was acknowledged: green, and no longer waiting.
    void acknowledged(link::lamp& lamp);
    /// A lamp's command was sent: white until acknowledged, red if the alarm fires first.
    void waiting(link::lamp& lamp);
    /// The checks of Tx2selected before a question is asked: false (with the message) when the
    /// command cannot go.
    bool can_send_to_selected();
    /// The raw serial of the selected row; nothing (and "Discover Orvel First") when none is selected.
    const std::string* selected_serial();
    void set_unit_commands_enabled(bool e);
    /// Before a block is sent: with findings about it, one question lists them and asks `question`
    /// (or whether to send anyway); without, only `question` is asked, if any. True: send.
    bool send_despite_findings(blocks::data_block which, const char* block_name, const char* question);
    void connect_controls();
    /// Creates the front panel's keys, places them, connects them and opens every panel element.
    void build_panel();

    /// Runs `show` now, or, while a datagram is being handled, once that is done (platform::later):
    /// a dialog opened inside the socket's handler would keep every later answer from being heard
    /// until it closed.
    void after_datagram(std::function<void()> show);

    platform* plat_;
    unit_fields& unit_;
    /// A datagram is being handled now.
    bool in_datagram_ = false;
    /// Set false when the window goes, for what after_datagram left waiting.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    /// The user chose a unit in the list since the last Discover.
    bool unit_picked_ = false;
    std::int32_t tcount_ = 0;
    std::int32_t target1_ = 0;
    std::string suggestedip_;
    std::int32_t kindex_ = 0;
    bool bank_ = false;
    int pu_left_ = 0;
    int pu_top_ = 0;
    link_services services_;
    link_payloads payloads_;
    link_settings settings_;
    int width_ = 730;
    std::optional<link::ipv4_interface> iface_;
    /// The interfaces behind the "N/W-" entries of `net`, as listed when the entries were built.
    std::vector<link::ipv4_interface> interfaces_;
    bool setup_file_requested_ = false;
    bool fresh_on_show_ = false;
    /// Tick until which a new unit's answer selects its row; 0 before the first Discover.
    std::int32_t discovering_until_ = 0;
    bool discovering_ = false;
    /// "Different IP Address" was shown since the last Discover.
    bool address_warned_ = false;
    /// Lamps whose command awaits its acknowledgement; they turn red when the alarm fires.
    std::vector<link::lamp*> waiting_lamps_;
    std::array<std::unique_ptr<qzkey>, 6> ind1_;
    std::array<std::unique_ptr<qzkey>, 6> kin_;
    key_tables keys_;
    std::array<std::unique_ptr<orvelkey>, ukey_count> ukey_;
};

} // namespace orvel
