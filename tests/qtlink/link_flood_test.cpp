// A flood of malformed, truncated and oversized datagrams at a device-link window's real socket, over
// 127.0.0.1 only: the link keeps running, its lists stay bounded, only replies with a full serial become
// device-list rows, and the valid replies mixed in are still handled.
#include <fstream>
#include <random>
#include <set>
#include <string>

#include <QCoreApplication>
#include <QTest>

#include "pages/unit_fields.h"
#include "link/commands.h"
#include "link/orvel_window.h"
#include "link/reply_parser.h"
#include "link/watched_socket.h"

#include "../core/fake_platform.h"
#include "qt_link_services.h"

using namespace orvel;
using namespace orvel::link;

// AddressSanitizer holds freed memory back for a while, so resident memory says nothing under it.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_UNDER_ASAN 1
#endif
#endif

namespace {

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

std::string serial_of(int k) {
    return std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9) + static_cast<char>(k);
}

std::string valid_reply(int k) {
    return "*QZdev,Orvel,B:2024," + std::string("Unit") + std::to_string(k) + ",6 (2023),SN:" + serial_of(k);
}

} // namespace

class link_flood_test : public QObject {
    Q_OBJECT

private slots:
    void flood_of_bad_datagrams_leaves_the_link_working() {
        const std::string loopback = "127.0.0.1";
        qt_udp_socket sender;
        QVERIFY(sender.bind(0));
        qt_link_services qt;
        watched_socket socket(qt.socket);
        testing::fake_platform plat;
        unit_fields unit;
        link_settings settings{loopback, sender.local_port(), 0, "5273"};
        orvel_window w(plat, unit, {socket, qt.timer, qt.interfaces}, {}, settings);
        w.open();
        QVERIFY(socket.bound());
        const std::uint16_t port = socket.local_port();

        std::mt19937 random(13);
        auto junk = [&](std::size_t n) {
            std::string s(n, '\0');
            for (char& c : s)
                c = static_cast<char>(random() & 0xFF);
            return s;
        };
        const char* tokens[] = {reply_token::dev, reply_token::zorio, reply_token::zorname,
                                reply_token::pallet, reply_token::getqzc};
        // One bad datagram of ten kinds in turn; every tenth of the oversized kind is as large as a
        // datagram can be.
        auto bad = [&](long i) -> std::string {
            const std::string reply = valid_reply(static_cast<int>(i % 250));
            switch (i % 10) {
            case 0:
                return junk(random() % 300);
            case 1:
                return reply.substr(0, random() % reply.size()); // truncated anywhere
            case 2:
                return reply.substr(0, reply.size() - 1 - random() % 10); // serial cut short
            case 3:
                return i % 100 == 3 ? junk(65000) : "*QZdev," + junk(1400);
            case 4:
                return std::string(tokens[i % 5]) + "," + junk(random() % 64);
            case 5:
                return "";
            case 6:
                return "*QZdev,,,,,:";
            case 7:
                return "*QZdev" + std::string(random() % 2000, ',');
            case 8:
                return "*QZdev,a,b:c,d,e,f" + std::string(random() % 2000, ':');
            default:
                return "*QZdev," + junk(random() % 40) + ":" + junk(random() % 9);
            }
        };

        const long total = 100000;
        const int valid = 10;
        long resident_after_warm_up = 0;
        for (long i = 0; i < total; ++i) {
            sender.send(bad(i), loopback, port);
            // Let the receiving side drain now and then, as a busy editor would.
            if (i % 200 == 199) QCoreApplication::processEvents();
            if (i % (total / valid) == total / valid - 1) {
                // A real unit among the noise: resent until seen, as datagrams may be dropped in a flood.
                const int k = static_cast<int>(i / (total / valid));
                const auto seen = [&] {
                    for (int r = 0; r < w.discovery.lb2.row_count(); ++r)
                        if (w.discovery.lb2.cell(r, 6) == serial_of(k)) return true;
                    return false;
                };
                bool handled = false;
                for (int attempt = 0; attempt < 100 && !handled; ++attempt) {
                    sender.send(valid_reply(k), loopback, port);
                    handled = run_event_loop_for(50, seen);
                }
                QVERIFY2(handled, qPrintable(QStringLiteral("valid reply %1 not handled").arg(k)));
                if (k == 0) resident_after_warm_up = resident_kib();
            }
        }
        const long resident_at_end = resident_kib();
        qInfo("flood: %ld datagrams sent, %ld handed to the link; resident %ld KiB after the first "
              "tenth, %ld KiB at the end",
              total + valid, socket.received(), resident_after_warm_up, resident_at_end);

        QVERIFY(socket.bound());
        QCOMPARE(w.transport.Listbox1.row_count(), transport_group::log_limit);
        std::set<std::string> serials;
        for (int r = 0; r < w.discovery.lb2.row_count(); ++r) {
            QCOMPARE(w.discovery.lb2.cell(r, 6).size(), serial_length);
            serials.insert(w.discovery.lb2.cell(r, 6));
        }
        for (int k = 0; k < valid; ++k)
            QVERIFY(serials.count(serial_of(k)) == 1);
            // Memory stays flat: what the link keeps is bounded (the log) or grows only by units.
#ifndef ORVEL_UNDER_ASAN
        QVERIFY2(resident_at_end - resident_after_warm_up < 64 * 1024, "resident memory grew by 64 MiB");
#endif
    }
};

QTEST_GUILESS_MAIN(link_flood_test)
#include "link_flood_test.moc"
