#pragma once
// The link itself, on the device-link window's first page: the socket, the choice of network interface,
// the link log, sending, receiving and the no-reply alarm. It owns the socket, timer and interface
// services while the window lives, and hands what it hears to the discovery and command groups.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/controls.h"
#include "link/link_services.h"
#include "link/transport.h"

namespace orvel {

class orvel_window;

class transport_group {
public:
    transport_group(orvel_window& owner, link_services services);
    ~transport_group();
    transport_group(const transport_group&) = delete;
    transport_group& operator=(const transport_group&) = delete;

    /// The link log, newest line first; it keeps the newest `log_limit` lines.
    list_box Listbox1{"Listbox1"};
    static constexpr int log_limit = 1000;
    button BevelButton1{"BevelButton1", "clear"};
    group_box net_group{"net_group", "Computer Address - Network interface"};
    popup_menu net{"net"};
    label localaddress{"localaddress", "Default"};
    button scan{"scan", "refresh"};

    /// The interface chosen in `net`, or none for "Default".
    const std::optional<link::ipv4_interface>& iface() const { return iface_; }

    void Chkconnect();
    /// Sends one datagram to the target (a limited broadcast once out of each interface, see
    /// link::broadcast_routes) and to the suggested address, logs it and, for a command the unit
    /// answers, arms the no-reply alarm.
    void Tx_udp(const std::string& m, bool await_reply = true);
    void UDPSocket1_DataAvailable(const link::datagram& d);
    /// Hands a reply to the group it concerns: discovery answers to the device list, the rest to the
    /// commands.
    void Udpparse(const link::datagram& d);
    void UDPSocket1_Error(int code);
    void Timer1_Action();
    void net_Open();
    void net_Change();
    void scan_Action();
    void BevelButton1_Action();

    // --- for the window and its other groups ---
    /// Binds the socket, logs the result and starts the timer.
    void open();
    /// A line at the top of the log.
    void log(const std::string& line);
    /// Sends to the target and its subnet-broadcast copies, logging each copy and, when asked, the
    /// target's own "All:" line.
    void send_to_target(const std::string& m, bool log_target);
    /// The alarm fires four ticks from now unless an answer comes first.
    void arm_alarm();
    /// Runs `show` now, or, while a datagram is being handled, once that is done (platform::later):
    /// a dialog opened inside the socket's handler would keep every later answer from being heard
    /// until it closed.
    void after_datagram(std::function<void()> show);
    /// As a new window: no alarm armed, the log holding only the connection line.
    void reset();

private:
    orvel_window& owner_;
    link_services services_;
    /// A datagram is being handled now.
    bool in_datagram_ = false;
    /// Set false when the window goes, for what after_datagram left waiting.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    /// Timer ticks so far, and the tick at which the no-reply alarm fires (0: no reply awaited).
    std::int32_t tcount_ = 0;
    std::int32_t target1_ = 0;
    std::optional<link::ipv4_interface> iface_;
    /// The interfaces behind the "N/W-" entries of `net`, as listed when the entries were built.
    std::vector<link::ipv4_interface> interfaces_;
};

} // namespace orvel
