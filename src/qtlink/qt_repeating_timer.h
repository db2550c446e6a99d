#pragma once
// The device link's repeating timer on QTimer; ticks on the thread's event loop.
#include <QTimer>

#include "link/transport.h"

namespace orvel::link {

class qt_repeating_timer : public repeating_timer {
public:
    qt_repeating_timer();
    /// (Re)starts ticking every `period_ms`.
    void start(int period_ms) override;
    void stop() override;
    bool active() const { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace orvel::link
