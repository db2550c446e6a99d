// The editor's device-link window under heavy traffic, on 127.0.0.1 only (ports the system picks), with
// the window's view built offscreen:
// - 10,000 units listed: the discovery answers of 10,000 units (each twice, as units answer) reach the
//   editor's window and its device list, and the same datagrams reach the headless window model that
//   `orvelctl discover` runs. Manual time is the editor's; counters give the headless time and the
//   ratio of the two, which should stay within 2.
// - a flood of 100,000 small datagrams from another thread while the window runs: the longest pause
//   between two turns of the event loop (what a click waits for at worst) and the datagrams handled.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "base/platform.h"
#include "link/orvel_window.h"
#include "app/main_window.h"

#include "device_link/orvel_view.h"

#include "qt_link_services.h"

using namespace orvel;
using clock_type = std::chrono::steady_clock;

namespace {

/// Nobody answers the window's questions here.
using quiet_platform = null_platform;

/// A plain UDP socket on 127.0.0.1 that plays the units: it sends to the window's port.
class loopback_sender {
public:
    loopback_sender() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~loopback_sender() { ::close(fd_); }
    loopback_sender(const loopback_sender&) = delete;
    loopback_sender& operator=(const loopback_sender&) = delete;

    std::uint16_t port() const { return port_; }
    void send(const std::string& data, std::uint16_t to) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(to);
        ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

std::string serial_of(int i) {
    std::string s("\x00\x2C\x3A\x0D\x0A\xFF\x00\x00\x00\x00", 10);
    for (int b = 0; b < 4; ++b)
        s[9 - static_cast<std::size_t>(b)] = static_cast<char>((i >> (8 * b)) & 0xFF);
    return s;
}

std::vector<std::string> discovery_answers(int units) {
    std::vector<std::string> out;
    for (int i = 0; i < units; ++i) {
        auto reply =
            "*QZdev,orvel-sim,sim:Mar  1 2024,Sim " + std::to_string(i + 1) + ",6,127.0.0.1:" + serial_of(i);
        out.push_back(reply);
        out.push_back(reply);
    }
    return out;
}

/// Sends `answers` to `port` in chunks that fit the receive buffer, letting the event loop catch up
/// until `handled` reaches the units sent so far (so no datagram is lost to a full buffer), then until
/// `listed` holds them all; returns the time until all are listed, or a negative time when they were not
/// within a minute.
double feed(const loopback_sender& sender, std::uint16_t port, const std::vector<std::string>& answers,
            const std::function<int()>& handled, const std::function<int()>& listed) {
    constexpr std::size_t chunk = 400;
    const auto start = clock_type::now();
    for (std::size_t at = 0; at < answers.size(); at += chunk) {
        const std::size_t end = std::min(answers.size(), at + chunk);
        for (std::size_t i = at; i < end; ++i)
            sender.send(answers[i], port);
        const int want = static_cast<int>(end / 2);
        if (!link::run_event_loop_for(60000, [&] { return handled() >= want; })) return -1;
    }
    const int all = static_cast<int>(answers.size() / 2);
    if (!link::run_event_loop_for(60000, [&] { return listed() >= all; })) return -1;
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

link_settings loopback_settings(std::uint16_t target_port) {
    link_settings s;
    s.target = "127.0.0.1";
    s.port = target_port;
    s.local_port = 0;
    return s;
}

void BM_TenThousandUnitsListed(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const auto answers = discovery_answers(units);
    loopback_sender sender;
    double headless_total = 0, editor_total = 0;
    for (auto _ : state) {
        // What `orvelctl discover` runs: the window model on the toolkit's socket, no view.
        double headless = 0;
        {
            quiet_platform plat;
            unit_fields unit;
            link::qt_link_services net;
            orvel_window w(plat, unit, {net.socket, net.timer, net.interfaces}, {},
                           loopback_settings(sender.port()));
            w.open();
            w.discovery.ksend_Action();
            auto rows = [&] { return w.discovery.lb2.row_count(); };
            headless = feed(sender, net.socket.local_port(), answers, rows, rows);
        }
        // The editor: the main window model, the link window's view shown, rows counted in the view.
        double editor = 0;
        {
            quiet_platform plat;
            link::qt_link_services net;
            main_window model(plat);
            model.set_link({net.socket, net.timer, net.interfaces}, loopback_settings(sender.port()));
            QWidget host;
            install_orvel_view(model, &host);
            model.kwrite.push();
            auto* devices = host.findChild<QTableView*>(QStringLiteral("lb2"));
            model.link_window().discovery.ksend_Action();
            auto& link = model.link_window();
            editor = feed(
                sender, net.socket.local_port(), answers, [&] { return link.discovery.lb2.row_count(); },
                [&] { return devices->model()->rowCount(); });
        }
        if (headless < 0 || editor < 0) return state.SkipWithError("not every unit was listed");
        state.SetIterationTime(editor);
        headless_total += headless;
        editor_total += editor;
    }
    state.counters["headless_ms"] =
        benchmark::Counter(headless_total * 1000, benchmark::Counter::kAvgIterations);
    state.counters["editor_over_headless"] = editor_total / std::max(headless_total, 1e-9);
}
BENCHMARK(BM_TenThousandUnitsListed)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_WindowAnswersDuringFlood(benchmark::State& state) {
    constexpr int flood = 100000;
    loopback_sender sender;
    double worst_gap_ms = 0, handled = 0;
    for (auto _ : state) {
        quiet_platform plat;
        link::qt_link_services net;
        main_window model(plat);
        model.set_link({net.socket, net.timer, net.interfaces}, loopback_settings(sender.port()));
        QWidget host;
        install_orvel_view(model, &host);
        model.kwrite.push();
        auto& link = model.link_window();
        const std::uint16_t port = net.socket.local_port();
        long received = 0;
        auto counted = net.socket.on_datagram;
        net.socket.on_datagram = [&](const link::datagram& d) {
            ++received;
            counted(d);
        };

        // A turn of the event loop every 10 ms, as a click or a repaint would need; the longest wait
        // between two of them is how long the window did not answer.
        QElapsedTimer since;
        since.start();
        double gap = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            gap = std::max(gap, static_cast<double>(since.nsecsElapsed()) / 1e6);
            since.restart();
        });
        probe.start(10);

        std::atomic<bool> done{false};
        const auto start = clock_type::now();
        std::thread flooder([&] {
            for (int i = 0; i < flood; ++i)
                sender.send("*QZnoise," + std::to_string(i), port);
            done = true;
        });
        // Until the flood is over and nothing arrived for half a second.
        long last = -1;
        while (!done || last != received) {
            last = received;
            link::run_event_loop_for(500);
        }
        flooder.join();
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - start).count());
        worst_gap_ms = std::max(worst_gap_ms, gap);
        handled = static_cast<double>(received);
        (void)link;
    }
    state.counters["longest_pause_ms"] = worst_gap_ms;
    state.counters["datagrams_handled"] = handled;
}
BENCHMARK(BM_WindowAnswersDuringFlood)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
