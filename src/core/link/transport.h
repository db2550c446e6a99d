#pragma once
// The platform services the device link runs on: a datagram socket, a repeating timer and the list of
// the computer's IPv4 interfaces. The editor and orvelctl implement them with the toolkit's network
// classes; tests use a recording fake that injects replies, errors and ticks.
//
// Data, serials and calibration files are byte strings: every char is one byte, zero bytes allowed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvel::link {

/// One received datagram and where it came from.
struct datagram {
    std::string data;
    std::string source_address; ///< dotted IPv4 text
    std::uint16_t source_port = 0;
};

/// Socket errors, by the codes the link log shows (the platform's own errors are mapped onto them).
enum socket_error : int {
    err_select_network = 65,
    err_no_driver = 100,
    err_lost_connection = 102,
    err_port_in_use = 105,
    err_not_connected = 106,
    err_invalid_port = 107,
    err_out_of_memory = 108,
    err_unknown = 0,
};

/// The link log's text for a socket error code; "Unknown Error" for any code not listed above.
std::string socket_error_text(int code);

/// A UDP socket. It always binds the any-address (broadcast allowed, so broadcast replies arrive);
/// which interface datagrams go out by is decided by the destinations the caller picks.
class udp_socket {
public:
    virtual ~udp_socket() = default;

    /// Binds to `local_port` (0: any free port). False when it could not; `on_error` has then been
    /// raised with the reason.
    virtual bool bind(std::uint16_t local_port) = 0;
    virtual void close() = 0;
    virtual bool bound() const = 0;
    /// The bound local address ("0.0.0.0" for the any-address) and port.
    virtual std::string local_address() const = 0;
    virtual std::uint16_t local_port() const = 0;
    /// Sends one datagram; returns at once. Failures arrive through `on_error`.
    virtual void send(const std::string& data, const std::string& address, std::uint16_t port) = 0;
    /// Sends one datagram out of the interface with the system's index `interface_index` (0: where the
    /// routing table says). A broadcast sent this way needs no route and leaves by that interface only.
    virtual void send_via(const std::string& data, const std::string& address, std::uint16_t port,
                          int interface_index) {
        (void)interface_index;
        send(data, address, port);
    }

    /// Each received datagram, one call each, on the event loop.
    std::function<void(const datagram&)> on_datagram;
    /// A socket error, by its code (socket_error).
    std::function<void(int code)> on_error;
};

/// A repeating timer on the event loop.
class repeating_timer {
public:
    virtual ~repeating_timer() = default;
    virtual void start(int period_ms) = 0;
    virtual void stop() = 0;
    std::function<void()> on_tick;
};

/// One IPv4 interface of the computer.
struct ipv4_interface {
    std::string name;
    std::string address;   ///< dotted IPv4 text
    std::string broadcast; ///< the subnet's broadcast address, empty when it has none
    bool loopback = false;
    int index = 0;              ///< the system's interface index (0: unknown)
    bool can_broadcast = false; ///< up and able to broadcast
};

/// The computer's IPv4 interfaces, in the platform's order.
class interface_list {
public:
    virtual ~interface_list() = default;
    virtual std::vector<ipv4_interface> interfaces() = 0;
    /// IPv4 address of the interface the platform routes by default ("0.0.0.0" when none).
    virtual std::string default_address() = 0;
};

/// The text the link log shows for a socket error code ("Unknown Error" for codes it does not know).
std::string socket_error_text(int code);

inline constexpr const char* limited_broadcast = "255.255.255.255";

/// One copy of an outgoing datagram: where it goes and by which interface.
struct route {
    std::string address;
    int interface_index = 0;    ///< 0: the routing table decides
    std::string interface_name; ///< empty when the routing table decides
};

/// The copies one datagram to `target` is sent as. A limited broadcast (255.255.255.255) goes once out
/// of each chosen interface by its index: the one chosen (`chosen` non-null), else every non-loopback,
/// broadcast-capable interface, each once though it may have several addresses. That reaches every unit
/// on every attached link exactly once, whatever its address, with or without a route. With no such
/// interface it goes once where the routing table says. Any other target gets exactly one copy.
std::vector<route> broadcast_routes(const std::string& target, const ipv4_interface* chosen,
                                    const std::vector<ipv4_interface>& interfaces);

} // namespace orvel::link
