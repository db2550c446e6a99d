#include "link/orvel_window.h"

#include "base/text.h"
#include "link/reply_parser.h"

namespace orvel {

namespace {

constexpr const char* help_text =
    "Click Discover to find the units; try twice if nothing appears. Discovery reaches every unit, and "
    "each unit answers twice: once to every computer on the network, which not every computer receives "
    "on the Default interface (Wi-Fi often swallows it: disable Wi-Fi and press refresh), and once to "
    "this computer's address, which arrives only when this computer is on the unit's subnet. So two or "
    "three replies may appear. With no reply at all, put the unit's address on this computer's subnet "
    "by other means, type it under IP Address - If Known, and try again.\n"
    "When every unit is found: select a unit, set its name and address if needed, then send the ZOR "
    "I/O map, then the input, output and meter names.\n"
    "Copy Saved copies the address and name saved in the setup file into the fields used by "
    "SetIP+Name.";

} // namespace

orvel_window::orvel_window(platform& plat, unit_fields& unit, link_services services, link_payloads payloads,
                           link_settings settings, key_tables keys)
    : serialnumber(unit.serialnumber), plat_(&plat), unit_(unit), services_(services),
      payloads_(std::move(payloads)), settings_(std::move(settings)), keys_(std::move(keys)) {
    window.set_title("Orvel");
    TextArea1.set_text(help_text);
    // Units are told apart by their raw serial (column 6).
    lb2.set_key_column(6);
    net.add_row("Default");
    net.set_list_index(0);
    tpassword.set_text(settings_.access_code);
    for (button* b : {&ksetzorio, &ksetzorname, &kpallet, &kcopy, &ksetip, &BevelButton4})
        b->set_enabled(false);
    lastip.set_text(unit_.saved_address);
    lastname.set_text(unit_.saved_name);
    orvelip.set_text(unit_.address);
    Tunit.set_text(unit_.name);
    connect_controls();
    build_panel();

    services_.socket.on_datagram = [this](const link::datagram& d) { UDPSocket1_DataAvailable(d); };
    services_.socket.on_error = [this](int code) { UDPSocket1_Error(code); };
    services_.timer.on_tick = [this] { Timer1_Action(); };
}

orvel_window::~orvel_window() {
    *alive_ = false;
    // The services outlive the window: leave them nothing that points back at it.
    services_.timer.stop();
    services_.timer.on_tick = nullptr;
    services_.socket.on_datagram = nullptr;
    services_.socket.on_error = nullptr;
    services_.socket.close();
}

void orvel_window::connect_controls() {
    // The unit fields follow every change of the controls that mirror them.
    orvelip.text_change.connect([this] { unit_.address = orvelip.text(); });
    Tunit.text_change.connect([this] { unit_.name = Tunit.text(); });
    lastip.changed.connect([this] { unit_.saved_address = lastip.text(); });
    lastname.changed.connect([this] { unit_.saved_name = lastname.text(); });

    ip1.text_change.connect([this] { ip1_TextChange(); });
    lb2.change.connect([this] { selected_changed(); });
    net.change.connect([this] { net_Change(); });
    BevelButton1.action.connect([this] { BevelButton1_Action(); });
    BevelButton2.action.connect([this] { BevelButton2_Action(); });
    scan.action.connect([this] { scan_Action(); });
    ksend.action.connect([this] { ksend_Action(); });
    ksetzorio.action.connect([this] { ksetzorio_Action(); });
    ksetzorname.action.connect([this] { ksetzorname_Action(); });
    kpallet.action.connect([this] { kpallet_Action(); });
    getqzc.action.connect([this] { getqzc_Action(); });
    putqzc.action.connect([this] { putqzc_Action(); });
    BevelButton3.action.connect([this] { BevelButton3_Action(); });
    kcopy.action.connect([this] { kcopy_Action(); });
    ksetip.action.connect([this] { ksetip_Action(); });
    krecalltrims.action.connect([this] { krecalltrims_Action(); });
    ksettrims.action.connect([this] { ksettrims_Action(); });
    kresettrims.action.connect([this] { kresettrims_Action(); });
}

void orvel_window::open() {
    lb2_Open();
    net_Open();
    tpassword_Open();
    services_.socket.bind(settings_.local_port);
    Chkconnect();
    localaddress.set_text(services_.interfaces.default_address());
    services_.timer.start(500);
}

void orvel_window::close() {
    fresh_on_show_ = true;
    window.hide();
}

void orvel_window::BevelButton2_Action() {
    // The user put the window away: like closing it, the next "Write to Orvel" starts with no unit
    // selected, so no command goes to a unit picked before without a new Discover.
    close();
}

void orvel_window::show() {
    if (fresh_on_show_) start_fresh();
    fresh_on_show_ = false;
    window.show();
}

void orvel_window::start_fresh() {
    lb2.delete_all_rows();
    lstatus.set_text("");
    unit_picked_ = false;
    orveldataformat = 0;
    target1_ = 0;
    setup_file_requested_ = false;
    discovering_ = false;
    waiting_lamps_.clear();
    for (auto* led : {&led1, &led2, &led3})
        led->set_fill(link::white);
    ip1.set_text("");
    set_unit_commands_enabled(false);
    TabPanel3.set_value(0);
    Listbox1.delete_all_rows();
    Chkconnect();
}

void orvel_window::selected_changed() {
    int row = lb2.list_index();
    if (row >= 0) lstatus.set_text("");
    if (row < 0) {
        lselected.set_text("");
        return;
    }
    std::string name = lb2.cell(row, 1);
    lselected.set_text("Unit: " + (name.empty() ? std::string("(no name)") : name) + "   " +
                       lb2.cell(row, 3) + "   " + text::serial_digits(lb2.cell(row, 6)));
}

std::string orvel_window::selected_name() const {
    int row = lb2.list_index();
    if (row < 0 || row >= lb2.row_count()) return {};
    const auto& name = lb2.cell(row, 1);
    return name.empty() ? text::serial_digits(lb2.cell(row, 6)) : name;
}

void orvel_window::TabPanel2_Change(int t) {
    TabPanel2.set_value(t);
    int w = t == 1 ? 1220 : 732;
    if (w == width_) return;
    width_ = w;
    window.changed();
}

void orvel_window::TabPanel3_Change(int t) {
    TabPanel3.set_value(t);
    if (!kpallet.enabled() && t != 0) plat_->message(discover_first_text, message_kind::warning);
}

void orvel_window::tpassword_Open() {
    tpassword.set_password(true);
}

void orvel_window::Copyip() {
    orvelip.set_text(lastip.text());
    Tunit.set_text(lastname.text());
}

void orvel_window::unit_fields_read() {
    // Copies first: setting one label writes it back into the struct.
    auto address = unit_.saved_address;
    auto name = unit_.saved_name;
    lastip.set_text(address);
    lastname.set_text(name);
}

void orvel_window::set_unit_commands_enabled(bool e) {
    for (button* b : {&ksetip, &ksetzorio, &ksetzorname, &kcopy, &kpallet})
        b->set_enabled(e);
}

void orvel_window::log(const std::string& line) {
    Listbox1.insert_row(0, line);
    // Every datagram logs a line, so a flood would grow the log without bound: the oldest line goes.
    if (Listbox1.row_count() > log_limit) Listbox1.remove_row(Listbox1.row_count() - 1);
}

} // namespace orvel
