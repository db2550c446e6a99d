#pragma once
// What the device-link window is handed when it is made: the platform services it talks through and
// the data blocks its commands carry.
#include <functional>
#include <string>

#include "blocks/error_check.h"
#include "link/transport.h"

namespace orvel {

/// The platform services the window runs on; they must outlive it.
struct link_services {
    link::udp_socket& socket;
    link::repeating_timer& timer;
    link::interface_list& interfaces;
};

/// The data blocks the commands carry, built by the main window from the configuration.
struct link_payloads {
    std::function<std::string()> Orveldata5;
    std::function<std::string()> Orvelnames5;
    std::function<std::string()> Orvelnames6;
    std::function<std::string()> palletnames;
    std::function<std::string()> gettrims;
    /// The error check's findings about a block, one a line as the question before sending lists
    /// them; empty when the block carries what the pages show (or when no one can tell).
    std::function<std::string(blocks::data_block)> findings;
};

} // namespace orvel
