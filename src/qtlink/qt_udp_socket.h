#pragma once
// The device link's datagram socket on QUdpSocket. Needs a QCoreApplication and delivers everything on
// the thread's event loop.
#include <chrono>
#include <memory>

#include <QHostAddress>
#include <QList>

#include "link/transport.h"

class QUdpSocket;

namespace orvel::link {

class qt_udp_socket : public udp_socket {
public:
    /// Receive buffer asked for, so hundreds of replies arriving at once fit (the system may cap it).
    static constexpr int receive_buffer_bytes = 4 * 1024 * 1024;

    qt_udp_socket();
    ~qt_udp_socket() override;
    qt_udp_socket(const qt_udp_socket&) = delete;
    qt_udp_socket& operator=(const qt_udp_socket&) = delete;

    /// Binds the IPv4 any-address on `local_port`, never one interface's address: on Linux a socket
    /// bound to an interface address does not receive broadcast replies. The port is not shared, so
    /// a port another program holds fails with "Port in Use".
    bool bind(std::uint16_t local_port) override;
    void close() override;
    bool bound() const override;
    /// "0.0.0.0" while bound (the any-address), empty while not.
    std::string local_address() const override;
    std::uint16_t local_port() const override;
    /// Sends `data` byte for byte. Port 0 raises "Invalid Port", an address that is not IPv4 text
    /// "Select Different Network", an unbound socket "Not connected"; nothing is sent then.
    void send(const std::string& data, const std::string& address, std::uint16_t port) override;
    /// As `send`, out of the interface with that index: the datagram carries it (IP_PKTINFO on Linux).
    void send_via(const std::string& data, const std::string& address, std::uint16_t port,
                  int interface_index) override;

    /// The receive buffer the system granted, in bytes (0 when unbound).
    int receive_buffer_size() const;
    /// Whether the system lets the socket send to broadcast addresses.
    bool broadcast_allowed() const;

    /// Longest a turn of the event loop hands datagrams on; more waiting are read on the next turn, so a
    /// flood cannot keep the loop from input and painting. Bounded by time rather than by count: a
    /// burst of small answers then costs a few turns (and repaints) a frame, not one per few hundred.
    static constexpr std::chrono::milliseconds batch_time{15};

private:
    void drain();

    void raise(int code);
    bool from_self(const QHostAddress& source, std::uint16_t port) const;

    std::unique_ptr<QUdpSocket> socket_;
    /// This computer's addresses at bind time, to drop our own datagrams (send-to-self off).
    QList<QHostAddress> own_addresses_;
    /// Nesting depth of calls out to on_datagram / on_error; the socket object may not be deleted
    /// while the toolkit is inside one of its signals.
    int dispatching_ = 0;
    /// Errors raised so far; tells whether the toolkit already reported a failure.
    int errors_raised_ = 0;
    /// Set by the destructor when it runs inside a callback; stops the drain loop.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvel::link
