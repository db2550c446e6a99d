#include "link/transport.h"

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

} // namespace orvel::link
