/*
 * Wraps another socket, counting what is sent and received and showing it to its own hooks before
 * passing it on; bind, close and the address queries go straight through.
 */
#include "link/watched_socket.h"

namespace orvel::link {

watched_socket::watched_socket(udp_socket& inner) : inner_(inner) {
    // Each receipt is counted and shown to watch before on_datagram runs.
    inner_.on_datagram = [this](const datagram& d) {
        ++received_;
        if (watch) watch(d);
        if (on_datagram) on_datagram(d);
    };
    inner_.on_error = [this](int code) {
        if (on_error) on_error(code);
    };
}

watched_socket::~watched_socket() {
    inner_.on_datagram = nullptr;
    inner_.on_error = nullptr;
}

void watched_socket::send(const std::string& data, const std::string& address, std::uint16_t port) {
    ++sent_;
    last_size_ = data.size();
    if (on_send) on_send(data, address, port);
    inner_.send(data, address, port);
}

void watched_socket::send_via(const std::string& data, const std::string& address, std::uint16_t port,
                              int interface_index) {
    ++sent_;
    last_size_ = data.size();
    if (on_send) on_send(data, address, port);
    inner_.send_via(data, address, port, interface_index);
}

} // namespace orvel::link
