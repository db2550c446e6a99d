#pragma once
// The device-link window driven from the command line: the toolkit's socket, timer and interface list
// under the same window model the editor uses, a way to find one unit, and waits on the event loop.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "pages/unit_fields.h"
#include "link/orvel_window.h"
#include "app/main_window.h"

#include "headless_platform.h"
#include "options.h"
#include "qt_link_services.h"
#include "session.h"

class QCoreApplication;

#include "link/watched_socket.h"

namespace orvel::cli {

using link::watched_socket;

/// The toolkit services (and the application object they need, unless one exists), with the socket
/// watched.
class cli_link_services {
public:
    cli_link_services();
    ~cli_link_services();
    cli_link_services(const cli_link_services&) = delete;
    cli_link_services& operator=(const cli_link_services&) = delete;

    link_services services() { return {*socket_, qt_->timer, qt_->interfaces}; }
    watched_socket& socket() { return *socket_; }

private:
    std::unique_ptr<QCoreApplication> app_;
    std::unique_ptr<link::qt_link_services> qt_;
    std::unique_ptr<watched_socket> socket_;
};

/// The toolkit's application object for a whole run of several links, unless one exists. A link makes
/// one of its own when there is none, and it goes with that link: a run whose links come and go (the
/// rooms of a facility) keeps one for all of them.
class application_scope {
public:
    application_scope();
    ~application_scope();
    application_scope(const application_scope&) = delete;
    application_scope& operator=(const application_scope&) = delete;

private:
    std::unique_ptr<QCoreApplication> app_;
};

/// Link settings from the command line; the access code from the preferences (or its default).
link_settings settings_from(const link_options& o);

/// A device-link window of its own, for the commands that need no setup file.
class bare_link {
public:
    bare_link(std::ostream& err, const link_options& o);
    headless_platform plat;
    unit_fields unit;
    cli_link_services net;
    orvel_window window;
};

/// A setup file loaded into a main window model, as the editor loads one at start-up, for the commands
/// that press the window's buttons.
class window_session {
public:
    explicit window_session(std::ostream& err);
    /// As session::load_text_as_startup, into the window: false when the file stops loading part way.
    bool load_text_as_startup(const std::string& path, const std::string& text);
    headless_platform plat;
    main_window window;
};

/// A setup file loaded into a main window whose device-link window runs on the network, for the commands
/// that send blocks built from the file. Throws input_error when the file does not load whole.
class file_link {
public:
    file_link(std::ostream& err, const link_options& o, const std::string& path);
    /// The same from the file's text, read before.
    file_link(std::ostream& err, const link_options& o, const std::string& path, const std::string& text);
    cli_link_services net;
    window_session s;
    orvel_window& window() { return s.window.link_window(); }
};

/// A block `send` and `deploy` send: the command group's handler for it and the lamp its acknowledgement
/// turns green (none for the trims, which the unit does not acknowledge).
struct block_command {
    const char* name;
    void (command_group::*handler)();
    link::lamp command_group::*lamp;
};

inline constexpr block_command block_commands[] = {
    {"iomap", &command_group::ksetzorio_Action, &command_group::led1},
    {"names", &command_group::ksetzorname_Action, &command_group::led2},
    {"pallet", &command_group::kpallet_Action, &command_group::led3},
    {"trims", &command_group::ksettrims_Action, nullptr},
};

/// Runs the event loop until `done` holds or `ms` pass; true when `done` held.
bool wait_for(int ms, const std::function<bool()>& done);

/// False (after printing the link log's bind line and errors) when the socket did not bind.
bool check_bound(orvel_window& w, watched_socket& socket, std::ostream& err);

/// Discovers (stopping as soon as the unit answers) or, with a data-format version given, takes the
/// unit as known; then selects its row as a click would, without making its address the suggested one.
/// False, with a message, when no unit with that serial answered within the wait.
bool reach_unit(orvel_window& w, const unit_options& o, std::ostream& err);

/// The device-list row whose raw serial equals `serial` byte for byte, or -1.
int unit_row(const orvel_window& w, const std::string& serial);

/// Prints the link log to `err`, oldest line first.
void print_log(const orvel_window& w, std::ostream& err);

} // namespace orvel::cli
