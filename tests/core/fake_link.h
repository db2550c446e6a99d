#pragma once
// Recording fakes of the device-link services: a socket that records every send and lets the test
// deliver datagrams and errors, a timer ticked by hand, and a scripted interface list. `link_rig` puts
// them together with a recording platform under one opened window.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pages/unit_fields.h"
#include "link/orvel_window.h"
#include "link/transport.h"

#include "fake_platform.h"

namespace orvel::testing {

struct sent_datagram {
    std::string data;
    std::string address;
    std::uint16_t port = 0;
    int interface_index = 0; ///< 0: sent where the routing table says
};

class fake_socket : public link::udp_socket {
public:
    std::vector<sent_datagram> sends;
    int binds = 0;
    int closes = 0;
    bool bind_ok = true;                    ///< what the next binds do
    int bind_error = link::err_port_in_use; ///< raised when a bind fails

    bool bind(std::uint16_t port) override {
        ++binds;
        if (!bind_ok) {
            if (on_error) on_error(bind_error);
            return false;
        }
        bound_ = true;
        port_ = port;
        return true;
    }
    void close() override {
        ++closes;
        bound_ = false;
    }
    bool bound() const override { return bound_; }
    std::string local_address() const override { return "0.0.0.0"; }
    std::uint16_t local_port() const override { return port_; }
    void send(const std::string& data, const std::string& address, std::uint16_t port) override {
        sends.push_back({data, address, port, 0});
    }
    void send_via(const std::string& data, const std::string& address, std::uint16_t port,
                  int interface_index) override {
        sends.push_back({data, address, port, interface_index});
    }

    /// Delivers a datagram as if it had arrived from `source`.
    void receive(const std::string& data, const std::string& source = "192.0.2.50") {
        on_datagram(link::datagram{data, source, 10004});
    }
    void fail(int code) { on_error(code); }

private:
    bool bound_ = false;
    std::uint16_t port_ = 0;
};

class fake_timer : public link::repeating_timer {
public:
    int period = 0;
    bool running = false;
    void start(int period_ms) override {
        period = period_ms;
        running = true;
    }
    void stop() override { running = false; }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            on_tick();
    }
};

class fake_interfaces : public link::interface_list {
public:
    std::vector<link::ipv4_interface> list;
    std::string default_ip = "192.0.2.10";
    std::vector<link::ipv4_interface> interfaces() override { return list; }
    std::string default_address() override { return default_ip; }
};

/// Ten serial bytes that exercise the byte handling: zero, line feed, 0xFF, comma and colon.
inline std::string odd_serial(char last = '\x06') {
    return std::string("\x00\x0A\xFF\x10\x2C\x3A\x03\x04\x05", 9) + last;
}

/// A discovery reply as a unit sends it.
inline std::string discovery(const std::string& device, const std::string& dated, const std::string& name,
                             const std::string& format, const std::string& serial) {
    return "*QZdev," + device + "," + dated + "," + name + "," + format + ",SN:" + serial;
}

/// A window over the fakes, opened, with payloads that name themselves.
struct link_rig {
    fake_platform plat;
    unit_fields unit;
    fake_socket socket;
    fake_timer timer;
    fake_interfaces interfaces;
    /// What the error check finds about each block, as the question lists it; none unless set.
    std::map<blocks::data_block, std::string> findings;
    link_payloads payloads{
        [] { return std::string("IOMAP"); },  [] { return std::string("NAMES5"); },
        [] { return std::string("NAMES6"); }, [] { return std::string("PALLET"); },
        [] { return std::string("TRIMS"); },  [this](blocks::data_block b) { return findings[b]; }};
    orvel_window w;

    explicit link_rig(link_settings settings = {}, std::vector<link::ipv4_interface> ifaces = {},
                      key_tables keys = {})
        : w(plat, unit, {socket, timer, interfaces}, payloads, std::move(settings), std::move(keys)) {
        interfaces.list = std::move(ifaces);
        w.open();
    }

    /// Discovers one unit and leaves it selected with data-format version v.
    void discover(const std::string& serial = odd_serial(), int v = 5,
                  const std::string& from = "192.0.2.50") {
        w.discovery.ksend_Action();
        socket.receive(discovery("Orvel", "Build:2024-03-01", "Room A", std::to_string(v), serial), from);
        socket.sends.clear();
        plat.messages.clear();
    }

    /// The data of every datagram sent to `address`.
    std::vector<std::string> sent_to(const std::string& address) const {
        std::vector<std::string> out;
        for (const auto& s : socket.sends)
            if (s.address == address) out.push_back(s.data);
        return out;
    }
};

} // namespace orvel::testing
