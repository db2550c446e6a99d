#pragma once
// The computer's IPv4 interfaces from QNetworkInterface.
#include "link/transport.h"

namespace orvel::link {

class qt_interface_list : public interface_list {
public:
    /// One entry per IPv4 address of every interface that is up, in the platform's order (an
    /// interface with two IPv4 addresses gives two entries, one without any gives none).
    std::vector<ipv4_interface> interfaces() override;
    /// The first IPv4 address of the first interface that is up, running and not loopback; the
    /// toolkit does not tell which one the routing table prefers.
    std::string default_address() override;
};

} // namespace orvel::link
