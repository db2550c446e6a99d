/*
 * Wraps a QTimer that repeats until stopped, calling on_tick, when it is set, on each timeout.
 */
#include "qt_repeating_timer.h"

namespace orvel::link {

qt_repeating_timer::qt_repeating_timer() {
    timer_.setSingleShot(false);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (on_tick) on_tick();
    });
}

void qt_repeating_timer::start(int period_ms) {
    timer_.start(period_ms);
}

void qt_repeating_timer::stop() {
    timer_.stop();
}

} // namespace orvel::link
