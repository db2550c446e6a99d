#include "qt_link_services.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace orvel::link {

bool run_event_loop_for(int ms, const std::function<bool()>& done) {
    const auto finished = [&] { return done && done(); };
    QDeadlineTimer deadline(ms);
    // Wakes the wait below when nothing else arrives before the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer); // never early, so the deadline has passed when it fires
    wake.start(std::max(ms, 0));
    QEventLoop loop;
    while (!finished()) {
        if (deadline.hasExpired()) return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace orvel::link
