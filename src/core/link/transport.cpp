/*
 * Maps socket error codes to the link log's texts and plans the copies of an outgoing datagram.
 * broadcast_routes gives a limited broadcast one route per usable interface index, otherwise one
 * route left to the routing table.
 */
#include "link/transport.h"

#include <algorithm>

namespace orvel::link {

std::string socket_error_text(int code) {
    switch (code) {
    case err_select_network:
        return "Select Different Network";
    case err_no_driver:
        return "No Driver";
    case err_lost_connection:
        return "lost connection";
    case err_port_in_use:
        return "Port in Use";
    case err_not_connected:
        return "Not connected";
    case err_invalid_port:
        return "Invalid Port";
    case err_out_of_memory:
        return "Out of Memory";
    default:
        return "Unknown Error";
    }
}

std::vector<route> broadcast_routes(const std::string& target, const ipv4_interface* chosen,
                                    const std::vector<ipv4_interface>& interfaces) {
    std::vector<route> routes;
    if (target == limited_broadcast) {
        auto add = [&](const ipv4_interface& i) {
            // Skips unknown indexes, loopback and non-broadcast interfaces; an index already
            // routed, as for an interface listed once per address, is not added again.
            if (i.index <= 0 || i.loopback || !i.can_broadcast) return;
            for (const auto& r : routes)
                if (r.interface_index == i.index) return;
            routes.push_back({target, i.index, i.name});
        };
        if (chosen)
            add(*chosen);
        else
            for (const auto& i : interfaces)
                add(i);
    }
    // No usable interface, or any other target: one copy with index 0, which the caller sends
    // without choosing an interface.
    if (routes.empty()) routes.push_back({target, 0, {}});
    return routes;
}

} // namespace orvel::link
