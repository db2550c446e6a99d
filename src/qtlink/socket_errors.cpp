#include "socket_errors.h"

#include "link/transport.h"

namespace orvel::link {

// The log codes come from another socket layer; each toolkit error goes to the code whose text tells
// the user the same thing:
//  - the port is taken by another program: "Port in Use".
//  - no route, address not on this computer, access refused (a protected port, or a broadcast the
//    interface refuses), destination unknown: the network chosen cannot do it, so "Select Different
//    Network" — choosing another interface is the remedy the log offers.
//  - the system lacks the operation altogether (no IPv4 stack): "No Driver".
//  - the peer answered with a reset or refusal: "lost connection".
//  - an operation the socket's state does not allow (not bound): "Not connected".
//  - out of buffers or descriptors: "Out of Memory".
//  - a datagram too large, a full send buffer, timeouts and proxy or TLS errors have no counterpart.
int map_socket_error(QAbstractSocket::SocketError error) {
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::AddressInUseError:
        return err_port_in_use;
    case E::NetworkError:
    case E::SocketAccessError:
    case E::SocketAddressNotAvailableError:
    case E::HostNotFoundError:
        return err_select_network;
    case E::UnsupportedSocketOperationError:
        return err_no_driver;
    case E::RemoteHostClosedError:
    case E::ConnectionRefusedError:
        return err_lost_connection;
    case E::OperationError:
        return err_not_connected;
    case E::SocketResourceError:
        return err_out_of_memory;
    default:
        return err_unknown;
    }
}

} // namespace orvel::link
