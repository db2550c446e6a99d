// The editor's device link end to end: the main window model on the real network adapters, its
// device-link window view, and a simulated unit (orvel-sim) on 127.0.0.1. Nothing is sent anywhere
// else: the target is loopback, which gets no broadcast copies.
#include <QAccessible>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/fake_platform.h"
#include "app/main_window.h"
#include "block_summary.h"
#include "lamp_widget.h"
#include "link/orvel_window.h"
#include "link/watched_socket.h"
#include "orvel_view.h"
#include "qt_link_services.h"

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

// The unit's serial holds a zero byte, a comma and a colon: none of them may cut its reply short.
constexpr const char* serial_hex = "000AFF10412C3A007F80";
const std::string serial("\x00\x0A\xFF\x10\x41\x2C\x3A\x00\x7F\x80", 10);

} // namespace

class link_sim_test : public QObject {
    Q_OBJECT

private slots:
    void init() {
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

        plat_ = std::make_unique<testing::fake_platform>();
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
        QCOMPARE(model_->link_window().orveldataformat, 6);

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
    std::unique_ptr<testing::fake_platform> plat_;
    std::unique_ptr<link::qt_link_services> network_;
    std::unique_ptr<recording_socket> socket_;
    std::unique_ptr<main_window> model_;
    std::unique_ptr<QWidget> host_;
    QWidget* window_ = nullptr;
};

QTEST_MAIN(link_sim_test)
#include "link_sim_test.moc"
