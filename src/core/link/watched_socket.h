#pragma once
// A socket that passes everything through to another and lets its owner watch the traffic: what is
// sent (counted, and handed to `on_send`) and what arrives (counted, and handed to `watch` before the
// socket's own handler). orvelctl uses it to tell a refused command from a sent one; tests use it to
// see the bytes and destinations of every datagram.
#include <cstddef>
#include <functional>
#include <string>

#include "link/transport.h"

namespace orvel::link {

class watched_socket : public udp_socket {
public:
    explicit watched_socket(udp_socket& inner);
    ~watched_socket() override;
    watched_socket(const watched_socket&) = delete;
    watched_socket& operator=(const watched_socket&) = delete;

    bool bind(std::uint16_t local_port) override { return inner_.bind(local_port); }
    void close() override { inner_.close(); }
    bool bound() const override { return inner_.bound(); }
    std::string local_address() const override { return inner_.local_address(); }
    std::uint16_t local_port() const override { return inner_.local_port(); }
    void send(const std::string& data, const std::string& address, std::uint16_t port) override;
    void send_via(const std::string& data, const std::string& address, std::uint16_t port,
                  int interface_index) override;

    /// Datagrams handed to the network so far, and the last one's length.
    int sent() const { return sent_; }
    std::size_t last_sent_size() const { return last_size_; }
    /// Datagrams received so far.
    long received() const { return received_; }

    std::function<void(const datagram&)> watch;
    std::function<void(const std::string& data, const std::string& address, std::uint16_t port)> on_send;

private:
    udp_socket& inner_;
    int sent_ = 0;
    std::size_t last_size_ = 0;
    long received_ = 0;
};

} // namespace orvel::link
