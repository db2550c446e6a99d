// The editor's device link end to end: the main window model on the real network adapters, its
// device-link window view, and a simulated unit (orvel-sim) on 127.0.0.1. Nothing is sent anywhere
// else: the target is loopback, which gets no broadcast copies.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include "link/orvel_window.h"
#include "link/watched_socket.h"
#include "app/main_window.h"

#include "common/qt_platform.h"
#include "device_link/lamp_widget.h"
#include "device_link/orvel_view.h"

#include "../core/fake_platform.h"
#include "block_summary.h"
#include "qt_link_services.h"
#include "sim_unit.h"

using namespace orvel;

namespace {

/// Passes everything to the real socket and keeps a copy of each datagram sent.
/// The real socket, with every datagram it sends kept for the test.
class recording_socket : public link::watched_socket {
public:
    struct sent {
        std::string data;
        std::string address;
        std::uint16_t port;
    };
    explicit recording_socket(link::udp_socket& inner) : link::watched_socket(inner) {
        on_send = [this](const std::string& data, const std::string& address, std::uint16_t port) {
            sends.push_back({data, address, port});
        };
    }

    /// The one datagram whose data begins with `token`; nothing when there is none or more than one.
    std::optional<sent> only(const std::string& token) const {
        std::optional<sent> found;
        for (const auto& s : sends)
            if (s.data.starts_with(token)) {
                if (found) return std::nullopt;
                found = s;
            }
        return found;
    }

    std::vector<sent> sends;
};

/// The recording platform, whose message boxes are modal as the desktop's are: while one is "open" the
/// event loop runs on inside it, and `while_open` runs there once. Work for later goes to the event
/// loop, as on the desktop.
class modal_platform : public testing::fake_platform {
public:
    std::function<void()> while_open;

    using platform::message;
    void message(const std::string& text, message_kind kind) override {
        fake_platform::message(text, kind);
        if (auto run = std::exchange(while_open, nullptr)) run();
    }
    void later(std::function<void()> f) override { post_to_event_loop(qApp, *this, std::move(f)); }
};

// The unit's serial holds a zero byte, a comma and a colon: none of them may cut its reply short.
constexpr const char* serial_hex = "000AFF10412C3A007F80";
const std::string serial("\x00\x0A\xFF\x10\x41\x2C\x3A\x00\x7F\x80", 10);

} // namespace

class link_sim_test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test's unit speaks afresh: the port found is this one's.
        sim_err_.clear();
        sim_out_.clear();
        sim_ = std::make_unique<QProcess>();
        sim_->start(QStringLiteral(ORVEL_SIM_PATH),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--name"),
                     QStringLiteral("Studio A"), QStringLiteral("--format"), QStringLiteral("6"),
                     QStringLiteral("--serial"), QString::fromLatin1(serial_hex)});
        QVERIFY(sim_->waitForStarted());
        // "listening on 127.0.0.1:PORT with 1 unit"
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QRegularExpressionMatch m;
        QTRY_VERIFY_WITH_TIMEOUT(
            (m = listening.match(QString::fromLocal8Bit(sim_err_ += sim_->readAllStandardError())))
                .hasMatch(),
            10000);
        const auto port = static_cast<std::uint16_t>(m.captured(1).toUInt());
        QVERIFY(port != 0);

        plat_ = std::make_unique<modal_platform>();
        plat_->data_folder = plat_->docs_folder = dir_.path().toStdString();
        network_ = std::make_unique<link::qt_link_services>();
        socket_ = std::make_unique<recording_socket>(network_->socket);
        model_ = std::make_unique<main_window>(*plat_);
        model_->set_link({*socket_, network_->timer, network_->interfaces}, {"127.0.0.1", port, 0, "5273"});
        host_ = std::make_unique<QWidget>();
        install_orvel_view(*model_, host_.get());
        model_->open();
        // A setup file with routes, names and a pallet, so the blocks are not all zeros.
        model_->Fileload(ORVEL_TEST_DATA "/orvelctl_small.qzt");
        window_ = host_->findChild<QWidget*>(QStringLiteral("orvel"));
        QVERIFY(window_);
    }

    void cleanup() {
        host_.reset();
        model_.reset();
        socket_.reset();
        network_.reset();
        plat_.reset();
        if (sim_) {
            sim_->terminate();
            if (!sim_->waitForFinished(5000)) sim_->kill();
            sim_->waitForFinished();
            sim_.reset();
        }
    }

    void discoverAndSendTheBlocks() {
        model_->kwrite.push(); // "Write to Orvel"
        QVERIFY(QTest::qWaitForWindowExposed(window_));

        click("ksend");
        auto* devices = window_->findChild<QTableView*>(QStringLiteral("lb2"));
        QVERIFY(devices);
        QTRY_COMPARE_WITH_TIMEOUT(devices->model()->rowCount(), 1, 10000);
        auto cell = [devices](int column) { return devices->model()->index(0, column).data().toString(); };
        QCOMPARE(cell(0), QStringLiteral("orvel-sim"));
        QCOMPARE(cell(1), QStringLiteral("Studio A"));
        QCOMPARE(cell(2), QStringLiteral("6"));
        QCOMPARE(cell(3), QStringLiteral("127.0.0.1"));
        // The unit's build date, as the compiler writes it ("Mar  1 2024").
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [ 1-3]\\d \\d{4}$")).match(cell(4)).hasMatch(),
            qPrintable(cell(4)));
        QCOMPARE(cell(5), QStringLiteral("0 A FF 10 41 2C 3A 0 7F 80 "));
        QCOMPARE(devices->currentIndex().row(), 0);
        QCOMPARE(model_->link_window().discovery.orveldataformat, 6);

        // The file's I/O map carries a Ref other than its row shows: the question lists it first.
        plat_->answers = {true};
        click("ksetzorio");
        QCOMPARE(plat_->questions.size(), std::size_t{1});
        QVERIFY(plat_->questions[0].find("Main Out row 13 x1: Ref 599 is Madi Coax 7") != std::string::npos);
        click("ksetzorname");
        click("kpallet");
        QCOMPARE(plat_->questions.size(), std::size_t{1});
        for (const char* led : {"led1", "led2", "led3"})
            QTRY_COMPARE_WITH_TIMEOUT(lamp(led), QStringLiteral("green"), 10000);

        // What went out: token, the unit's raw serial, the block built from the configuration.
        const std::string io = model_->Orveldata5();
        const std::string names = model_->Orvelnames6();
        const std::string pallet = model_->palletnames();
        // clang-format off
        const struct { const char* token; const std::string& block; } sent[] = {
            {"@QZzorio",   io},
            {"@QZzorname", names},
            {"@QZpallet",  pallet},
        };
        // clang-format on
        for (const auto& s : sent) {
            auto d = socket_->only(s.token);
            QVERIFY2(d, s.token);
            QCOMPARE(d->data, s.token + serial + s.block);
            QCOMPARE(d->address, std::string("127.0.0.1"));
        }
        for (const auto& s : socket_->sends)
            QCOMPARE(s.address, std::string("127.0.0.1"));

        // What arrived: the unit prints what it holds after each block; after the third it must be these
        // three blocks exactly as the editor built them.
        const QByteArray expected = QByteArray::fromStdString(sim::block_summary({io, names, pallet, {}}));
        QTRY_VERIFY_WITH_TIMEOUT((sim_out_ += sim_->readAllStandardOutput()).contains(expected), 10000);
    }

    // The file's unit is at another address, so the first answer raises "Different IP Address". A
    // second unit answers while that box is open: it is listed and logged at once, and with two units
    // none is selected; a command then says in the status line to choose one.
    void secondUnitHeardWhileABoxIsOpen() {
        model_->link_window().unit.lastip.set_text("10.0.0.9");
        model_->kwrite.push();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        auto& link = model_->link_window();
        const sim::unit_identity second_unit{std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10),
                                             "orvel-sim",
                                             "sim:Jan  1 2024",
                                             "Studio B",
                                             "6",
                                             "127.0.0.1"};
        int rows_while_open = -1;
        bool logged_while_open = false;
        plat_->while_open = [&] {
            QUdpSocket unit;
            QVERIFY(unit.bind(QHostAddress::LocalHost, 0));
            const std::string reply = sim::sim_unit(second_unit, "cal", {}).discovery_reply();
            unit.writeDatagram(QByteArray::fromStdString(reply), QHostAddress::LocalHost,
                               socket_->local_port());
            QElapsedTimer waited;
            waited.start();
            while (link.discovery.lb2.row_count() < 2 && waited.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            rows_while_open = link.discovery.lb2.row_count();
            for (int i = 0; i < link.transport.Listbox1.row_count(); ++i)
                logged_while_open |= link.transport.Listbox1.row(i).find("Studio B") != std::string::npos;
        };
        click("ksend");
        QTRY_VERIFY_WITH_TIMEOUT(!plat_->messages.empty(), 10000);
        QCOMPARE(plat_->messages, std::vector<std::string>{different_address_text});
        QCOMPARE(rows_while_open, 2);
        QVERIFY(logged_while_open);

        auto* devices = window_->findChild<QTableView*>(QStringLiteral("lb2"));
        QCOMPARE(link.discovery.lb2.list_index(), -1);
        QVERIFY(!devices->currentIndex().isValid());
        auto* status = window_->findChild<QLabel*>(QStringLiteral("lstatus"));
        QVERIFY(status && status->isVisible());
        click("ksetzorio");
        QCOMPARE(status->text(), QString::fromUtf8(choose_unit_text));
        QVERIFY(!socket_->only("@QZzorio"));
        QCOMPARE(plat_->messages.size(), std::size_t{1});

        // A click on the second unit's row chooses it.
        QTRY_COMPARE(devices->model()->rowCount(), 2);
        devices->scrollTo(devices->model()->index(1, 1));
        QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                          devices->visualRect(devices->model()->index(1, 1)).center());
        QCOMPARE(link.discovery.lb2.list_index(), 1);
        QCOMPARE(link.unit.Tunit.text(), std::string("Studio B"));
        QVERIFY(status->text().isEmpty());
    }

private:
    void click(const char* name) {
        auto* b = window_->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString lamp(const char* name) {
        auto* w = window_->findChild<lamp_widget*>(QString::fromLatin1(name));
        return w ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value) : QString();
    }

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> sim_;
    QByteArray sim_err_;
    QByteArray sim_out_;
    std::unique_ptr<modal_platform> plat_;
    std::unique_ptr<link::qt_link_services> network_;
    std::unique_ptr<recording_socket> socket_;
    std::unique_ptr<main_window> model_;
    std::unique_ptr<QWidget> host_;
    QWidget* window_ = nullptr;
};

QTEST_MAIN(link_sim_test)
#include "link_sim_test.moc"
