#pragma once
// Services for a device link that never touches the network: a socket that never binds (and raises no
// error for it) and drops what it is given, a timer that never ticks, no interfaces. For a window without a
// network (orvelctl's file commands, model tests of the main window) and as the window built before one is
// wired in.
#include <memory>

#include "link/orvel_window.h"
#include "link/transport.h"
#include "pages/unit_fields.h"

namespace orvel::link {

class null_udp_socket : public udp_socket {
public:
    bool bind(std::uint16_t) override { return false; }
    void close() override {}
    bool bound() const override { return false; }
    std::string local_address() const override { return "0.0.0.0"; }
    std::uint16_t local_port() const override { return 0; }
    void send(const std::string&, const std::string&, std::uint16_t) override {}
};

class null_timer : public repeating_timer {
public:
    void start(int) override {}
    void stop() override {}
};

class null_interfaces : public interface_list {
public:
    std::vector<ipv4_interface> interfaces() override { return {}; }
    std::string default_address() override { return "0.0.0.0"; }
};

/// The three null services together.
struct null_link_services {
    null_udp_socket socket;
    null_timer timer;
    null_interfaces interfaces;
    link_services services() { return {socket, timer, interfaces}; }
};

namespace detail {
// Built before the window that refers to them.
struct offline_parts {
    unit_fields unit;
    null_link_services null;
};
} // namespace detail

/// A device-link window over the null services, owning its own unit fields.
class offline_orvel_window : private detail::offline_parts, public orvel_window {
public:
    offline_orvel_window(platform& plat, link_payloads payloads, link_settings settings = {})
        : orvel_window(plat, offline_parts::unit, null.services(), std::move(payloads), std::move(settings)) {
    }
};

} // namespace orvel::link
