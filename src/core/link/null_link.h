#pragma once
// Services for a device link that never touches the network: a socket that never binds (and raises no
// error for it) and drops what it is given, a timer that never ticks, no interfaces. For a window without a
// network: orvelctl's file commands, and a main window no one gave a network (model tests).
#include <memory>

#include "link/orvel_window.h"
#include "link/transport.h"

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
    orvel::link_services services() { return {socket, timer, interfaces}; }
};

} // namespace orvel::link
