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

std::vector<std::string> broadcast_copies(const std::string& target, const ipv4_interface* chosen,
                                          const std::vector<ipv4_interface>& interfaces) {
    std::vector<std::string> copies;
    if (target != limited_broadcast) return copies;
    auto add = [&](const ipv4_interface& i) {
        if (i.broadcast.empty() || i.broadcast == target) return;
        if (std::find(copies.begin(), copies.end(), i.broadcast) == copies.end())
            copies.push_back(i.broadcast);
    };
    if (chosen) {
        add(*chosen);
    } else {
        for (const auto& i : interfaces)
            if (!i.loopback) add(i);
    }
    return copies;
}

} // namespace orvel::link
