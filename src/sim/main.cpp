// orvel-sim: simulated units on UDP. One socket, every datagram handed to every unit, replies to the
// sender. SIGINT and SIGTERM end it cleanly with exit status 0.
#include <cctype>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include "base/version.h"
#include "files/read_file.h"

#include "sim_options.h"
#include "unit_bank.h"

using namespace orvel::sim;

namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end and quits.
int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    char b = 1;
    [[maybe_unused]] auto n = ::write(signal_pipe[0], &b, 1);
}

bool catch_stop_signals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}

// Hundreds of units answer one discovery at once; the kernel caps these at its own maximum.
constexpr int socket_buffer_bytes = 8 * 1024 * 1024;
// A send the kernel refuses for now (its buffer full) is tried again after this long.
constexpr int resend_ms = 1;
constexpr int max_resends = 2000;
// Replies waiting for the kernel to take them, at most: a unit's own send queue is small, and without
// a bound a flood of discoveries to many units would hold the replies of all of them in memory.
constexpr std::size_t max_pending_replies = 50000;

struct outgoing {
    QByteArray data;
    QHostAddress address;
    quint16 port;
};

class sim_server {
public:
    sim_server(unit_bank& bank, bool quiet, std::optional<std::string> dump_dir, int drop_percent)
        : bank_(bank), quiet_(quiet), dump_dir_(std::move(dump_dir)), drop_percent_(drop_percent) {
        resend_.setSingleShot(true);
        QObject::connect(&resend_, &QTimer::timeout, [this] { send_pending(); });
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { read_all(); });
    }

    bool bind(const QHostAddress& address, quint16 port) {
        if (!socket_.bind(address, port)) return false;
        socket_.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, socket_buffer_bytes);
        socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, socket_buffer_bytes);
        return true;
    }
    QString error() const { return socket_.errorString(); }
    quint16 local_port() const { return socket_.localPort(); }
    void close() { socket_.close(); }

private:
    void read_all() {
        while (socket_.hasPendingDatagrams()) {
            QNetworkDatagram d = socket_.receiveDatagram();
            if (!d.isValid()) break;
            if (lost()) {
                if (!quiet_)
                    std::cerr << "from " << d.senderAddress().toString().toStdString() << ":"
                              << d.senderPort() << ": dropped (--drop)" << std::endl;
                continue;
            }
            QByteArray bytes = d.data();
            std::string data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            if (dump_dir_) dump(data);
            std::string source =
                d.senderAddress().toString().toStdString() + ":" + std::to_string(d.senderPort());
            auto result = bank_.dispatch(data, source, sim_clock::now());
            for (auto& r : result.replies) {
                if (lost()) continue;
                if (pending_.size() >= max_pending_replies) {
                    ++dropped_;
                    continue;
                }
                pending_.push_back({QByteArray(r.data(), static_cast<qsizetype>(r.size())), d.senderAddress(),
                                    static_cast<quint16>(d.senderPort())});
            }
            if (dropped_ && !quiet_) {
                std::cerr << dropped_ << " replies dropped: more than " << max_pending_replies
                          << " were waiting to be sent" << std::endl;
                dropped_ = 0;
            }
            if (!quiet_) std::cerr << result.log << std::endl;
            for (const auto& s : result.summaries)
                std::cout << s << std::endl;
        }
        send_pending();
    }

    void send_pending() {
        while (!pending_.empty()) {
            const auto& o = pending_.front();
            if (socket_.writeDatagram(o.data, o.address, o.port) < 0) {
                if (socket_.error() != QAbstractSocket::DatagramTooLargeError && ++resends_ < max_resends) {
                    resend_.start(resend_ms);
                    return;
                }
                std::cerr << "reply to " << o.address.toString().toStdString() << ":" << o.port
                          << " dropped: " << socket_.errorString().toStdString() << std::endl;
            }
            resends_ = 0;
            pending_.pop_front();
        }
    }

    /// A datagram the network loses, at the rate --drop gives.
    bool lost() {
        return drop_percent_ > 0 && std::uniform_int_distribution<int>(0, 99)(random_) < drop_percent_;
    }

    /// One file per datagram, so a test can compare what arrived byte for byte. Named by arrival number
    /// and the token's letters, which sort in arrival order.
    void dump(const std::string& data) {
        std::string token;
        for (char c : data.substr(data.starts_with('@') ? 1 : 0, 16)) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            token += c;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%06d", ++dumped_);
        const std::string name = std::string(number) + "-" + token + ".bin";
        const auto path = std::filesystem::path(*dump_dir_) / name;
        // Written under a hidden name and then renamed, so a reader never sees half a datagram.
        const auto part = std::filesystem::path(*dump_dir_) / ("." + name + ".part");
        {
            std::ofstream out(part, std::ios::binary);
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
            if (!out) std::cerr << "cannot write " << path.string() << std::endl;
        }
        std::error_code ec;
        std::filesystem::rename(part, path, ec);
        if (ec) std::cerr << "cannot write " << path.string() << std::endl;
    }

    unit_bank& bank_;
    bool quiet_;
    std::optional<std::string> dump_dir_;
    int drop_percent_;
    std::mt19937 random_{std::random_device{}()};
    int dumped_ = 0;
    QUdpSocket socket_;
    QTimer resend_;
    std::deque<outgoing> pending_;
    std::size_t dropped_ = 0;
    int resends_ = 0;
};

std::string read_file(const std::string& path) {
    // Only a regular file is opened: a FIFO would hold the unit up before it binds.
    std::string bytes;
    if (!orvel::files::read_file(path, bytes))
        throw option_error("cannot read the calibration file \"" + path + "\" (not a readable regular file)");
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    sim_options options;
    std::optional<std::string> calibration;
    orvel::manifest::facility facility;
    try {
        options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << usage();
            return 0;
        }
        if (options.version) {
            std::cout << "orvel-sim " << orvel::version_text() << '\n';
            return 0;
        }
        if (options.manifest) facility = orvel::manifest::read_manifest(*options.manifest);
        if (options.cal_file) calibration = read_file(*options.cal_file);
        if (calibration && calibration->size() > max_calibration_length)
            throw option_error("the calibration file is longer than one reply can carry (" +
                               std::to_string(max_calibration_length) + " bytes)");
    } catch (const option_error& e) {
        std::cerr << "orvel-sim: " << e.what() << "\n" << usage();
        return 2;
    } catch (const orvel::manifest::manifest_error& e) {
        std::cerr << "orvel-sim: " << e.what() << "\n";
        return 2;
    }
    QHostAddress bind_address;
    if (!bind_address.setAddress(QString::fromStdString(options.bind)) ||
        bind_address.protocol() != QAbstractSocket::IPv4Protocol) {
        std::cerr << "orvel-sim: --bind wants an IPv4 address, not \"" << options.bind << "\"\n";
        return 2;
    }

    QCoreApplication app(argc, argv);
    if (!catch_stop_signals()) {
        std::perror("orvel-sim: signals");
        return 1;
    }
    QSocketNotifier stop(signal_pipe[1], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, [] {
        char b;
        [[maybe_unused]] auto n = ::read(signal_pipe[1], &b, 1);
        QCoreApplication::quit();
    });

    // The units name their own address in their replies; bound to the any-address they give loopback's.
    std::string address = bind_address == QHostAddress::AnyIPv4 ? "127.0.0.1" : options.bind;
    std::vector<sim_unit> units;
    try {
        units = options.manifest ? make_facility_units(facility, options, calibration, address)
                                 : make_units(options, calibration, address);
    } catch (const option_error& e) {
        std::cerr << "orvel-sim: " << e.what() << "\n";
        return 2;
    }
    unit_bank bank(std::move(units));
    if (options.dump_dir) {
        std::error_code ec;
        std::filesystem::create_directories(*options.dump_dir, ec);
        if (!std::filesystem::is_directory(*options.dump_dir, ec)) {
            std::cerr << "orvel-sim: cannot make the folder \"" << *options.dump_dir << "\"\n";
            return 2;
        }
    }
    sim_server server(bank, options.quiet, options.dump_dir, options.drop_percent);
    if (!server.bind(bind_address, options.port)) {
        std::cerr << "orvel-sim: cannot listen on " << options.bind << ":" << options.port << ": "
                  << server.error().toStdString() << "\n";
        return 1;
    }
    if (!options.quiet)
        std::cerr << "listening on " << options.bind << ":" << server.local_port() << " with " << bank.size()
                  << (bank.size() == 1 ? " unit" : " units") << std::endl;

    int status = app.exec();
    server.close();
    if (!options.quiet) std::cerr << "stopped" << std::endl;
    return status;
}
