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
    target1_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount_) + 4u);
}

void orvel_window::send_to_target(const std::string& m, bool log_target) {
    auto& s = services_.socket;
    const link::ipv4_interface* chosen = iface_ ? &*iface_ : nullptr;
    // The interface list is asked only when the copies depend on it.
    std::vector<link::ipv4_interface> all;
    if (!chosen && settings_.target == link::limited_broadcast) all = services_.interfaces.interfaces();
    for (const auto& r : link::broadcast_routes(settings_.target, chosen, all)) {
        if (r.interface_index > 0)
            s.send_via(m, r.address, settings_.port, r.interface_index);
        else
            s.send(m, r.address, settings_.port);
        if (log_target)
            log("All:" + r.address + (r.interface_name.empty() ? "" : " via " + r.interface_name) + ":" + m);
    }
}

void orvel_window::Tx_udp(const std::string& m, bool await_reply) {
    if (m.size() > 1500) plat_->message(" UDP Datagram to Log", message_kind::warning);
    send_to_target(m, true);
    // The copy to the typed address; none when that is the target itself, which has its copy already.
    if (!suggestedip_.empty() && suggestedip_ != settings_.target) {
        services_.socket.send(m, suggestedip_, settings_.port);
        log("Suggested:" + suggestedip_ + ":" + m);
    }
    if (await_reply) arm_alarm();
}

bool orvel_window::Tx2selected(const std::string& c, const std::string& p, bool await_reply) {
    if (orveldataformat < 3) {
        plat_->message(old_unit_text, message_kind::warning);
        return false;
    }
    auto serial = selected_serial();
    if (!serial) return false;
    log(c);
    Tx_udp(c + *serial + p, await_reply);
    return true;
}

const std::string* orvel_window::selected_serial() {
    int row = lb2.list_index();
    if (row < 0 || row >= lb2.row_count()) {
        // Units are listed but none is chosen: the status line says so, no box in the way of the list.
        if (lb2.row_count() > 0)
            lstatus.set_text(choose_unit_text);
        else
            plat_->message(discover_first_text, message_kind::warning);
        return nullptr;
    }
    return &lb2.cell(row, 6);
}

void orvel_window::UDPSocket1_DataAvailable(const link::datagram& d) {
    target1_ = 0;
    if (d.data.empty() || d.data[0] != '*') return;
    const bool was = in_datagram_;
    in_datagram_ = true;
    try {
        log("udp1:" + d.data);
        Udpparse(d);
    } catch (...) {
        in_datagram_ = was;
        throw;
    }
    in_datagram_ = was;
}

void orvel_window::after_datagram(std::function<void()> show) {
    if (!in_datagram_) return show();
    plat_->later([alive = alive_, show = std::move(show)] {
        if (*alive) show();
    });
}

void orvel_window::UDPSocket1_Error(int code) {
    log("Error: " + std::to_string(code) + " - " + link::socket_error_text(code));
}

void orvel_window::Timer1_Action() {
    // Wraps instead of overflowing; at two ticks a second that takes decades.
    tcount_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount_) + 1u);
    if (discovering_ && tcount_ == discovering_until_) discovering_ = false;
    if (tcount_ != 0 && tcount_ == target1_) {
        log(no_reply_text);
        target1_ = 0;
        // The failure shows where the user looks, not only in the log.
        for (auto* lamp : waiting_lamps_)
            lamp->set_fill(link::red);
        waiting_lamps_.clear();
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
