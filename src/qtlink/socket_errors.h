#pragma once
// The toolkit's socket errors mapped onto the codes the link log shows (link/transport.h).
#include <QAbstractSocket>

namespace orvel::link {

/// The link-log code (orvel::link::socket_error) for one of the toolkit's socket errors.
int map_socket_error(QAbstractSocket::SocketError error);

} // namespace orvel::link
