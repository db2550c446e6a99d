#include "link_session.h"

#include <QCoreApplication>

#include "base/dispatch.h"
#include "base/text.h"
#include "link/reply_parser.h"

namespace orvel::cli {

namespace {

// The toolkit wants an application object before any socket or timer; tests running commands
// in-process may already have one.
std::unique_ptr<QCoreApplication> application() {
    if (QCoreApplication::instance()) return nullptr;
    static int argc = 1;
    static char name[] = "orvelctl";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

cli_link_services::cli_link_services()
    : app_(application()), qt_(std::make_unique<link::qt_link_services>()),
      socket_(std::make_unique<watched_socket>(qt_->socket)) {}

cli_link_services::~cli_link_services() = default;

application_scope::application_scope() : app_(application()) {}

application_scope::~application_scope() = default;

link_settings settings_from(const link_options& o) {
    link_settings s = link_settings_from_preferences();
    s.target = o.target;
    s.port = o.port;
    s.local_port = o.local_port;
    return s;
}

bare_link::bare_link(std::ostream& err, const link_options& o)
    : plat(err), window(plat, unit, net.services(), {}, settings_from(o)) {
    window.open();
}

window_session::window_session(std::ostream& err) : plat(err), window(plat) {}

bool window_session::load_text_as_startup(const std::string& path, const std::string& text) {
    require_setup_text(path, text);
    window.open();
    return load_as_editor_starts(path, plat, [&] { window.replay_setup_text(path, text); });
}

file_link::file_link(std::ostream& err, const link_options& o, const std::string& path)
    : file_link(err, o, path, session::read_input(path)) {}

file_link::file_link(std::ostream& err, const link_options& o, const std::string& path,
                     const std::string& text)
    : s(err) {
    s.window.set_link(net.services(), settings_from(o));
    if (!s.load_text_as_startup(path, text)) throw input_error("'" + path + "' stops loading part way");
}

bool wait_for(int ms, const std::function<bool()>& done) {
    return link::run_event_loop_for(ms, done);
}

bool check_bound(orvel_window& w, watched_socket& socket, std::ostream& err) {
    if (socket.bound()) return true;
    print_log(w, err);
    return false;
}

int unit_row(const orvel_window& w, const std::string& serial) {
    return w.discovery.lb2.find_row(serial);
}

bool reach_unit(orvel_window& w, const unit_options& o, std::ostream& err) {
    if (o.data_format) {
        // As if discovered: only the raw serial and the format are read by the commands.
        w.discovery.lb2.add_row({"", "", std::to_string(*o.data_format), o.link.target, "",
                                 text::serial_hex(o.serial), o.serial});
    } else {
        w.discovery.ksend_Action();
        wait_for(o.link.wait_ms, [&] { return unit_row(w, o.serial) >= 0; });
    }
    const int row = unit_row(w, o.serial);
    if (row < 0) {
        err << "no unit with serial " << text::serial_digits(o.serial) << " answered\n";
        return false;
    }
    // What a click on the row selects, less the address: a suggested address would make every command
    // go out twice when the target is the unit's own address.
    w.discovery.choose_unit(row);
    w.discovery.orveldataformat = link::data_format_of(w.discovery.lb2.cell(row, 2));
    // Other units' answers may still come; none of them may take the selection from this unit.
    w.discovery.end_discovery();
    return true;
}

void print_log(const orvel_window& w, std::ostream& err) {
    for (int row = w.transport.Listbox1.row_count(); row-- > 0;)
        err << w.transport.Listbox1.row(row) << '\n';
}

} // namespace orvel::cli
