#include "qt_udp_socket.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

#include "socket_errors.h"

namespace orvel::link {

namespace {

/// Dotted IPv4 text of an address, IPv4-mapped IPv6 included; the toolkit's own text otherwise.
std::string ipv4_text(const QHostAddress& address) {
    bool is_v4 = false;
    const quint32 v4 = address.toIPv4Address(&is_v4);
    return (is_v4 ? QHostAddress(v4) : address).toString().toStdString();
}

} // namespace

qt_udp_socket::qt_udp_socket() : socket_(std::make_unique<QUdpSocket>()) {
    // Datagrams to a unit, broadcasts above all, never go through a proxy; without this the bind would
    // look up the system's proxy settings first, a cost paid at every start of the editor.
    socket_->setProxy(QNetworkProxy::NoProxy);
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, socket_.get(), [this] { drain(); });
    QObject::connect(socket_.get(), &QUdpSocket::errorOccurred, socket_.get(),
                     [this](QAbstractSocket::SocketError error) { raise(map_socket_error(error)); });
}

qt_udp_socket::~qt_udp_socket() {
    *alive_ = false;
    socket_->disconnect();
    socket_->close();
    // Destroyed from inside one of our callbacks: the toolkit is still in the socket's signal.
    if (dispatching_ > 0) socket_.release()->deleteLater();
}

bool qt_udp_socket::bind(std::uint16_t local_port) {
    if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->close();
    const auto alive = alive_;
    const int errors_before = errors_raised_;
    // Not shared (SO_REUSEADDR off): a shared port would let a second program bind it silently and
    // split the replies between the two.
    if (!socket_->bind(QHostAddress::AnyIPv4, local_port, QAbstractSocket::DontShareAddress)) {
        if (*alive && errors_raised_ == errors_before) raise(map_socket_error(socket_->error()));
        return false;
    }
    // Replies to a broadcast arrive all at once; the system caps the buffer at its own maximum.
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receive_buffer_bytes);
    socket_->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
#ifdef Q_OS_UNIX
    // The toolkit allows broadcast on datagram sockets already; without it every send to a broadcast
    // address would fail, so do not depend on that.
    const int on = 1;
    ::setsockopt(int(socket_->socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
#endif
    own_addresses_ = QNetworkInterface::allAddresses();
    return true;
}

void qt_udp_socket::close() {
    socket_->close();
}

bool qt_udp_socket::bound() const {
    return socket_->state() == QAbstractSocket::BoundState;
}

std::string qt_udp_socket::local_address() const {
    return bound() ? ipv4_text(socket_->localAddress()) : std::string();
}

std::uint16_t qt_udp_socket::local_port() const {
    return bound() ? socket_->localPort() : 0;
}

void qt_udp_socket::send(const std::string& data, const std::string& address, std::uint16_t port) {
    send_via(data, address, port, 0);
}

void qt_udp_socket::send_via(const std::string& data, const std::string& address, std::uint16_t port,
                             int interface_index) {
    // Checked here: an unbound QUdpSocket would bind itself to a random port, and port 0 or a host
    // name would come back as vaguer errors.
    if (!bound()) return raise(err_not_connected);
    if (port == 0) return raise(err_invalid_port);
    QHostAddress to;
    if (!to.setAddress(QString::fromStdString(address)) || to.protocol() != QAbstractSocket::IPv4Protocol)
        return raise(err_select_network);
    const auto alive = alive_;
    const int errors_before = errors_raised_;
    QNetworkDatagram datagram(QByteArray(data.data(), qsizetype(data.size())), to, port);
    if (interface_index > 0) datagram.setInterfaceIndex(uint(interface_index));
    if (socket_->writeDatagram(datagram) < 0 && *alive && errors_raised_ == errors_before)
        raise(map_socket_error(socket_->error()));
}

int qt_udp_socket::receive_buffer_size() const {
    return bound() ? socket_->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() : 0;
}

bool qt_udp_socket::broadcast_allowed() const {
    if (!bound()) return false;
#ifdef Q_OS_UNIX
    int on = 0;
    socklen_t size = sizeof on;
    if (::getsockopt(int(socket_->socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &on, &size) != 0)
        return false;
    return on != 0;
#else
    return true;
#endif
}

// The toolkit raises readyRead once for any number of queued datagrams, so read them, but no more than a
// batch: what is left keeps the socket readable, so the toolkit raises readyRead again on the next turn
// of the event loop, after the input and painting waiting meanwhile. Reading only here, never from a
// call of our own, keeps the toolkit's note of an unread datagram true: a readyRead that read nothing
// would stop its notices for good.
void qt_udp_socket::drain() {
    const auto alive = alive_;
    ++dispatching_;
    const auto until = std::chrono::steady_clock::now() + batch_time;
    for (bool first = true; *alive && bound() && socket_->hasPendingDatagrams(); first = false) {
        if (!first && std::chrono::steady_clock::now() >= until) break;
        const QNetworkDatagram received = socket_->receiveDatagram();
        if (!received.isValid()) break;
        const auto port = std::uint16_t(received.senderPort());
        if (from_self(received.senderAddress(), port)) continue;
        const QByteArray bytes = received.data();
        datagram out{std::string(bytes.constData(), std::size_t(bytes.size())),
                     ipv4_text(received.senderAddress()), port};
        if (on_datagram) on_datagram(out);
    }
    if (*alive) --dispatching_;
}

void qt_udp_socket::raise(int code) {
    const auto alive = alive_;
    ++errors_raised_;
    ++dispatching_;
    if (on_error) on_error(code);
    if (*alive) --dispatching_;
}

// Only this socket holds its port (no address sharing), so a datagram from that port on one of this
// computer's addresses is one we sent ourselves.
bool qt_udp_socket::from_self(const QHostAddress& source, std::uint16_t port) const {
    if (port != local_port()) return false;
    bool is_v4 = false;
    const QHostAddress v4(source.toIPv4Address(&is_v4));
    return is_v4 && (v4.isLoopback() || own_addresses_.contains(v4));
}

} // namespace orvel::link
