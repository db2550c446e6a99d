// The socket, the choice of interface, sending, receiving and the no-reply alarm.
#include "link/orvel_window.h"

#include <cstdint>

namespace orvel {

void orvel_window::Chkconnect() {
    auto& s = services_.socket;
    if (s.bound())
        log("UDP1 connected to " + s.local_address() + "-" + std::to_string(s.local_port()));
    else
        log("UDP1 connection failed!");
}

void orvel_window::arm_alarm() {
    target1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount) + 4u);
}

void orvel_window::send_to_target(const std::string& m, bool log_target) {
    auto& s = services_.socket;
    s.send(m, settings_.target, settings_.port);
    if (log_target) log("All:" + settings_.target + ":" + m);
    const link::ipv4_interface* chosen = iface_ ? &*iface_ : nullptr;
    // The interface list is asked only when the copies depend on it.
    std::vector<link::ipv4_interface> all;
    if (!chosen && settings_.target == link::limited_broadcast) all = services_.interfaces.interfaces();
    for (const auto& address : link::broadcast_copies(settings_.target, chosen, all)) {
        s.send(m, address, settings_.port);
        log("All:" + address + ":" + m);
    }
}

void orvel_window::Tx_udp(const std::string& m) {
    if (m.size() > 1500) plat_.message(" UDP Datagram to Log", message_kind::warning);
    send_to_target(m, true);
    if (!suggestedip.empty()) {
        services_.socket.send(m, suggestedip, settings_.port);
        log("Suggested:" + suggestedip + ":" + m);
    }
    arm_alarm();
}

void orvel_window::Tx2selected(const std::string& c, const std::string& p) {
    if (orveldataformat < 3) {
        plat_.message(old_unit_text, message_kind::warning);
        return;
    }
    auto serial = selected_serial();
    if (!serial) return;
    log(c);
    Tx_udp(c + *serial + p);
}

const std::string* orvel_window::selected_serial() {
    int row = lb2.list_index();
    if (row < 0 || row >= lb2.row_count()) {
        plat_.message(discover_first_text, message_kind::warning);
        return nullptr;
    }
    return &lb2.cell(row, 6);
}

void orvel_window::UDPSocket1_DataAvailable(const link::datagram& d) {
    target1 = 0;
    if (d.data.empty() || d.data[0] != '*') return;
    log("udp1:" + d.data);
    Udpparse(d);
}

void orvel_window::UDPSocket1_Error(int code) {
    log("Error: " + std::to_string(code) + " - " + link::socket_error_text(code));
}

void orvel_window::Timer1_Action() {
    // Wraps instead of overflowing; at two ticks a second that takes decades.
    tcount = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount) + 1u);
    if (tcount != 0 && tcount == target1) {
        log(no_reply_text);
        target1 = 0;
    }
}

void orvel_window::net_Open() {
    interfaces_ = services_.interfaces.interfaces();
    for (std::size_t k = 0; k < interfaces_.size(); ++k)
        net.add_row("N/W-" + std::to_string(k));
}

void orvel_window::scan_Action() {
    net.delete_all_rows();
    net.add_row("Default");
    net_Open();
}

void orvel_window::net_Change() {
    int k = net.list_index();
    if (k < 0) return;
    auto& s = services_.socket;
    s.close();
    if (k == 0 || static_cast<std::size_t>(k - 1) >= interfaces_.size()) {
        iface_.reset();
        localaddress.set_text(services_.interfaces.default_address());
    } else {
        iface_ = interfaces_[static_cast<std::size_t>(k - 1)];
        localaddress.set_text(iface_->address);
    }
    s.bind(settings_.local_port);
    Chkconnect();
}

void orvel_window::BevelButton1_Action() {
    Listbox1.delete_all_rows();
}

} // namespace orvel
