// The toolkit adapters of the device link, over real sockets on 127.0.0.1 only.
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QTest>

#include "qt_link_services.h"
#include "socket_errors.h"

using namespace orvel::link;

namespace {

const std::string loopback = "127.0.0.1";

/// A socket bound to any free port that records what it receives and every error.
struct recorder {
    qt_udp_socket socket;
    std::vector<datagram> received;
    std::vector<int> errors;

    recorder() {
        socket.on_datagram = [this](const datagram& d) { received.push_back(d); };
        socket.on_error = [this](int code) { errors.push_back(code); };
    }
    bool bind(std::uint16_t port = 0) { return socket.bind(port); }
    bool wait_for(std::size_t count) {
        return run_event_loop_for(5000, [&] { return received.size() >= count; });
    }
};

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

} // namespace

class qtlink_test : public QObject {
    Q_OBJECT

private slots:
    void datagrams_travel_byte_exact_with_their_source() {
        recorder a, b;
        QVERIFY(a.bind());
        QVERIFY(b.bind());
        QVERIFY(a.socket.local_port() != 0);
        QCOMPARE(a.socket.local_address(), std::string("0.0.0.0"));

        std::string every_byte;
        for (int i = 0; i < 256; ++i)
            every_byte.push_back(char(i));
        const std::vector<std::string> sent{
            "@QZdev",
            bytes({'*', 'Q', 'Z', 'd', 'e', 'v', ',', 0, 0xFF, ',', ':', '\r', '\n', 0}),
            bytes({0}),
            every_byte + every_byte,
        };
        for (const auto& data : sent)
            a.socket.send(data, loopback, b.socket.local_port());
        QVERIFY(b.wait_for(sent.size()));
        QCOMPARE(b.received.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            QCOMPARE(b.received[i].data, sent[i]);
            QCOMPARE(b.received[i].source_address, loopback);
            QCOMPARE(b.received[i].source_port, a.socket.local_port());
        }

        b.socket.send("*QZdev,back", loopback, a.socket.local_port());
        QVERIFY(a.wait_for(1));
        QCOMPARE(a.received[0].data, std::string("*QZdev,back"));
        QCOMPARE(a.received[0].source_port, b.socket.local_port());
        QVERIFY(a.errors.empty() && b.errors.empty());
    }

    void a_burst_is_delivered_completely_and_in_order() {
        recorder sender, listener;
        QVERIFY(sender.bind());
        QVERIFY(listener.bind());
        std::vector<std::string> sent;
        for (int i = 0; i < 300; ++i)
            sent.push_back("*QZdev,unit " + std::to_string(i) + std::string(80, char(i)));
        // All sent before the listener's event loop runs once: the replies to a broadcast queue up
        // the same way, and every one of them must come out of one or a few ready events.
        for (const auto& data : sent)
            sender.socket.send(data, loopback, listener.socket.local_port());
        QVERIFY(listener.wait_for(1));
        QVERIFY2(listener.received.size() > 1, "one ready event reads every datagram queued");
        QVERIFY(listener.wait_for(sent.size()));
        QCOMPARE(listener.received.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i)
            QCOMPARE(listener.received[i].data, sent[i]);
        QVERIFY(sender.errors.empty());
    }

    void a_datagram_sent_by_interface_index_leaves_by_it() {
        qt_interface_list list;
        const auto all = list.interfaces();
        const auto lo =
            std::find_if(all.begin(), all.end(), [](const auto& i) { return i.address == loopback; });
        QVERIFY(lo != all.end());
        QVERIFY(lo->index > 0);
        recorder a, b;
        QVERIFY(a.bind());
        QVERIFY(b.bind());
        a.socket.send_via("*QZdev,by index", loopback, b.socket.local_port(), lo->index);
        QVERIFY(b.wait_for(1));
        QCOMPARE(b.received[0].data, std::string("*QZdev,by index"));
        QVERIFY(a.errors.empty());
    }

    void a_port_held_by_another_socket_is_in_use() {
        recorder holder, second;
        QVERIFY(holder.bind());
        QVERIFY(!second.bind(holder.socket.local_port()));
        QCOMPARE(second.errors, std::vector<int>{err_port_in_use});
        QVERIFY(!second.socket.bound());
        QCOMPARE(second.socket.local_address(), std::string());
        // Usable again: a later bind to a free port succeeds.
        QVERIFY(second.bind());
        QVERIFY(second.socket.local_port() != holder.socket.local_port());
    }

    void the_socket_is_set_for_broadcast_replies() {
        recorder r;
        QVERIFY(r.bind());
        QVERIFY(r.socket.broadcast_allowed());
        QFile cap(QStringLiteral("/proc/sys/net/core/rmem_max"));
        if (!cap.open(QIODevice::ReadOnly)) QSKIP("the system's receive buffer cap is not readable");
        const int granted_at_least =
            std::min(qt_udp_socket::receive_buffer_bytes, cap.readAll().trimmed().toInt());
        QVERIFY2(r.socket.receive_buffer_size() >= granted_at_least,
                 std::to_string(r.socket.receive_buffer_size()).c_str());
    }

    void own_datagrams_are_not_received() {
        recorder self, other;
        QVERIFY(self.bind());
        QVERIFY(other.bind());
        self.socket.send("to myself", loopback, self.socket.local_port());
        other.socket.send("marker", loopback, self.socket.local_port());
        QVERIFY(self.wait_for(1));
        QCOMPARE(self.received.size(), std::size_t(1));
        QCOMPARE(self.received[0].data, std::string("marker"));
    }

    void bad_sends_raise_an_error_and_send_nothing_data() {
        QTest::addColumn<bool>("bind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("code");
        QTest::newRow("unbound") << false << QStringLiteral("127.0.0.1") << 10004 << int(err_not_connected);
        QTest::newRow("port 0") << true << QStringLiteral("127.0.0.1") << 0 << int(err_invalid_port);
        QTest::newRow("host name") << true << QStringLiteral("localhost") << 10004 << int(err_select_network);
        QTest::newRow("IPv6") << true << QStringLiteral("::1") << 10004 << int(err_select_network);
    }
    void bad_sends_raise_an_error_and_send_nothing() {
        QFETCH(bool, bind);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(int, code);
        recorder r;
        if (bind) QVERIFY(r.bind());
        r.socket.send("@QZdev", address.toStdString(), std::uint16_t(port));
        QCOMPARE(r.errors, std::vector<int>{code});
        QCOMPARE(r.socket.bound(), bind); // an unbound socket does not bind itself to send
    }

    void deleting_the_socket_inside_its_callback_is_safe() {
        recorder sender;
        QVERIFY(sender.bind());
        auto victim = std::make_unique<qt_udp_socket>();
        QVERIFY(victim->bind(0));
        int delivered = 0;
        victim->on_datagram = [&](const datagram&) {
            ++delivered;
            victim.reset();
        };
        for (int i = 0; i < 3; ++i)
            sender.socket.send("*QZdev", loopback, victim->local_port());
        QVERIFY(run_event_loop_for(5000, [&] { return !victim; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(delivered, 1);
    }

    void socket_errors_map_onto_log_codes_data() {
        using E = QAbstractSocket::SocketError;
        QTest::addColumn<E>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("address in use") << E::AddressInUseError << 105 << QStringLiteral("Port in Use");
        QTest::newRow("network") << E::NetworkError << 65 << QStringLiteral("Select Different Network");
        QTest::newRow("access") << E::SocketAccessError << 65 << QStringLiteral("Select Different Network");
        QTest::newRow("address n/a") << E::SocketAddressNotAvailableError << 65
                                     << QStringLiteral("Select Different Network");
        QTest::newRow("host not found")
            << E::HostNotFoundError << 65 << QStringLiteral("Select Different Network");
        QTest::newRow("unsupported") << E::UnsupportedSocketOperationError << 100
                                     << QStringLiteral("No Driver");
        QTest::newRow("remote closed")
            << E::RemoteHostClosedError << 102 << QStringLiteral("lost connection");
        QTest::newRow("refused") << E::ConnectionRefusedError << 102 << QStringLiteral("lost connection");
        QTest::newRow("operation") << E::OperationError << 106 << QStringLiteral("Not connected");
        QTest::newRow("resource") << E::SocketResourceError << 108 << QStringLiteral("Out of Memory");
        QTest::newRow("too large") << E::DatagramTooLargeError << 0 << QStringLiteral("Unknown Error");
        QTest::newRow("temporary") << E::TemporaryError << 0 << QStringLiteral("Unknown Error");
        QTest::newRow("unknown") << E::UnknownSocketError << 0 << QStringLiteral("Unknown Error");
    }
    void socket_errors_map_onto_log_codes() {
        QFETCH(QAbstractSocket::SocketError, error);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(map_socket_error(error), code);
        QCOMPARE(QString::fromStdString(socket_error_text(code)), text);
    }

    void the_invalid_port_code_has_its_text() {
        QCOMPARE(socket_error_text(err_invalid_port), std::string("Invalid Port"));
        QCOMPARE(socket_error_text(1), std::string("Unknown Error"));
    }

    void the_interface_list_holds_loopback() {
        qt_interface_list list;
        const auto all = list.interfaces();
        const auto lo =
            std::find_if(all.begin(), all.end(), [](const auto& i) { return i.address == loopback; });
        QVERIFY(lo != all.end());
        QVERIFY(lo->loopback);
        QVERIFY(!lo->name.empty());
        for (const auto& i : all)
            QVERIFY2(i.address.find('.') != std::string::npos, i.address.c_str());

        const std::string fallback = list.default_address();
        const bool listed_non_loopback = std::any_of(
            all.begin(), all.end(), [&](const auto& i) { return !i.loopback && i.address == fallback; });
        QVERIFY2(fallback == "0.0.0.0" || listed_non_loopback, fallback.c_str());
    }

    void the_timer_ticks_until_stopped() {
        qt_repeating_timer timer;
        int ticks = 0;
        timer.on_tick = [&] { ++ticks; };
        timer.start(5);
        QVERIFY(run_event_loop_for(5000, [&] { return ticks >= 3; }));
        timer.stop();
        QVERIFY(!timer.active());
        const int stopped_at = ticks;
        run_event_loop_for(30);
        QCOMPARE(ticks, stopped_at);
    }
};

QTEST_GUILESS_MAIN(qtlink_test)
#include "qtlink_test.moc"
