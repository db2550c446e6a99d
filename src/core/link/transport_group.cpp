/*
 * Runs the window's UDP link. The constructor wires the controls, socket and timer to the handlers
 * here, and open binds the socket and starts the timer. Outgoing text goes to every route of the
 * configured target, plus the suggested address in Tx_udp, and may arm an alarm that Timer1_Action
 * turns into a no-reply four ticks later. Incoming datagrams starting with '*' are logged and
 * handed to discovery or commands. Popup row k picks interfaces_[k-1], row 0 meaning default
 * routing.
 */
#include "link/transport_group.h"

#include <cstdint>

#include "base/subr.h"
#include "link/commands.h"
#include "link/orvel_window.h"
#include "link/reply_parser.h"

namespace orvel {

transport_group::transport_group(orvel_window& owner, link_services services)
    : owner_(owner), services_(services) {
    net.add_row("Default");
    net.set_list_index(0);
    net.change.connect([this] { net_Change(); });
    BevelButton1.action.connect([this] { BevelButton1_Action(); });
    scan.action.connect([this] { scan_Action(); });

    services_.socket.on_datagram = [this](const link::datagram& d) { UDPSocket1_DataAvailable(d); };
    services_.socket.on_error = [this](int code) { UDPSocket1_Error(code); };
    services_.timer.on_tick = [this] { Timer1_Action(); };
}

// Clearing alive_ first stops tasks left by after_datagram from touching this group.
transport_group::~transport_group() {
    *alive_ = false;
    // The services outlive the window: leave them nothing that points back at it.
    services_.timer.stop();
    services_.timer.on_tick = nullptr;
    services_.socket.on_datagram = nullptr;
    services_.socket.on_error = nullptr;
    services_.socket.close();
}

// Order matters: the interface rows are listed before binding, and Chkconnect logs the bind's
// outcome before ticks start.
void transport_group::open() {
    net_Open();
    services_.socket.bind(owner_.settings().local_port);
    Chkconnect();
    localaddress.set_text(services_.interfaces.default_address());
    services_.timer.start(500);
}

// A target1_ of 0 means no alarm, so a pending no-reply is dropped.
void transport_group::reset() {
    target1_ = 0;
    Listbox1.delete_all_rows();
    Chkconnect();
}

// Newest first at row 0; with log_limit 1000, the 1001st line pushes out the last row.
void transport_group::log(const std::string& line) {
    Listbox1.insert_row(0, line);
    // Every datagram logs a line, so a flood would grow the log without bound: the oldest line goes.
    if (Listbox1.row_count() > log_limit) Listbox1.remove_row(Listbox1.row_count() - 1);
}

void transport_group::Chkconnect() {
    auto& s = services_.socket;
    if (s.bound())
        log("UDP1 connected to " + s.local_address() + "-" + std::to_string(s.local_port()));
    else
        log("UDP1 connection failed!");
}

void transport_group::arm_alarm() {
    // Unsigned arithmetic wraps instead of overflowing: with tcount_ at 10 the alarm is set for
    // 14, the fourth tick from now.
    target1_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount_) + 4u);
}

void transport_group::send_to_target(const std::string& m, bool log_target) {
    auto& s = services_.socket;
    const auto& settings = owner_.settings();
    const link::ipv4_interface* chosen = iface_ ? &*iface_ : nullptr;
    // The interface list is asked only when the copies depend on it.
    std::vector<link::ipv4_interface> all;
    if (!chosen && settings.target == link::limited_broadcast) all = services_.interfaces.interfaces();
    for (const auto& r : link::broadcast_routes(settings.target, chosen, all)) {
        // A positive index sends out of that interface; otherwise the system's routing picks one.
        if (r.interface_index > 0)
            s.send_via(m, r.address, settings.port, r.interface_index);
        else
            s.send(m, r.address, settings.port);
        if (log_target)
            log("All:" + r.address + (r.interface_name.empty() ? "" : " via " + r.interface_name) + ":" + m);
    }
}

void transport_group::Tx_udp(const std::string& m, bool await_reply) {
    // An over-long message only shows a warning; it is still sent.
    if (m.size() > 1500) owner_.plat().message(" UDP Datagram to Log", message_kind::warning);
    send_to_target(m, true);
    // The copy to the typed address; none when that is the target itself, which has its copy already.
    const auto& suggested = owner_.discovery.suggestedip();
    if (!suggested.empty() && suggested != owner_.settings().target) {
        services_.socket.send(m, suggested, owner_.settings().port);
        log("Suggested:" + suggested + ":" + m);
    }
    if (await_reply) arm_alarm();
}

void transport_group::UDPSocket1_DataAvailable(const link::datagram& d) {
    // Any datagram clears the alarm, even one dropped below for not starting with '*'.
    target1_ = 0;
    if (d.data.empty() || d.data[0] != '*') return;
    // The previous flag comes back on normal and exceptional exit alike, so nested handling keeps
    // the outer state.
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

void transport_group::Udpparse(const link::datagram& d) {
    const auto reply = link::parse_reply(d.data);
    if (subr::iequals(reply.token, link::reply_token::dev))
        owner_.discovery.heard(link::parse_discovery_fields(reply.rest), d.source_address);
    else
        owner_.commands.answered(reply);
    log("Data Received");
}

void transport_group::after_datagram(std::function<void()> show) {
    if (!in_datagram_) return show();
    // The task holds its own copy of alive_, so if it runs after this group is gone it sees false.
    owner_.plat().later([alive = alive_, show = std::move(show)] {
        if (*alive) show();
    });
}

void transport_group::UDPSocket1_Error(int code) {
    log("Error: " + std::to_string(code) + " - " + link::socket_error_text(code));
}

void transport_group::Timer1_Action() {
    // Wraps instead of overflowing; at two ticks a second that takes decades.
    tcount_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(tcount_) + 1u);
    owner_.discovery.tick();
    // Requiring a nonzero count keeps a target1_ of 0, meaning no alarm, from firing when the
    // counter wraps to 0.
    if (tcount_ != 0 && tcount_ == target1_) {
        log(no_reply_text);
        target1_ = 0;
        owner_.commands.no_reply();
    }
}

void transport_group::net_Open() {
    interfaces_ = services_.interfaces.interfaces();
    // Rows are appended to whatever the popup holds, so it must hold only "Default" for row k+1 to
    // match interfaces_[k].
    for (std::size_t k = 0; k < interfaces_.size(); ++k)
        net.add_row("N/W-" + std::to_string(k));
}

void transport_group::scan_Action() {
    net.delete_all_rows();
    net.add_row("Default");
    net_Open();
}

void transport_group::net_Change() {
    int k = net.list_index();
    if (k < 0) return;
    auto& s = services_.socket;
    s.close();
    // Example: k of 2 picks interfaces_[1]; an index past the list, as after a shorter rescan,
    // falls back to default routing.
    if (k == 0 || static_cast<std::size_t>(k - 1) >= interfaces_.size()) {
        iface_.reset();
        localaddress.set_text(services_.interfaces.default_address());
    } else {
        iface_ = interfaces_[static_cast<std::size_t>(k - 1)];
        localaddress.set_text(iface_->address);
    }
    s.bind(owner_.settings().local_port);
    Chkconnect();
}

void transport_group::BevelButton1_Action() {
    Listbox1.delete_all_rows();
}

} // namespace orvel
