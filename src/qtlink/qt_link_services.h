#pragma once
// One socket, one timer and the interface list: what a device-link window model needs from the
// platform, for the editor and the headless tool. Create it after the QCoreApplication.
#include <functional>

#include "qt_interface_list.h"
#include "qt_repeating_timer.h"
#include "qt_udp_socket.h"

namespace orvel::link {

struct qt_link_services {
    qt_udp_socket socket;
    qt_repeating_timer timer;
    qt_interface_list interfaces;
};

/// Runs the thread's event loop until `done` holds or `ms` milliseconds pass, whichever comes first
/// (`done` is checked before each wait and after every batch of events; an empty one runs the full
/// time). True when `done` held. For a tool that waits for replies without a loop of its own.
bool run_event_loop_for(int ms, const std::function<bool()>& done = {});

} // namespace orvel::link
