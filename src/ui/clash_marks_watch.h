#pragma once
// Keeps the error check's clashes by row (pages/clash_sweep.h) up to date for the page grids: any
// change of a name or reference on an output page makes them stale, they are swept again when next
// read, and once per burst of changes (after control returns to the event loop) the pages whose
// marks differ are announced, so their views repaint. Reading never changes a page.
#include <array>
#include <span>

#include <QObject>

#include "pages/clash_sweep.h"
#include "pages/zor_lb.h"

class QTimer;

namespace orvel {

/// The output pages, the ones the error check sweeps.
inline constexpr int clash_page_count = pg_param + 1;

class clash_marks_watch : public QObject {
    Q_OBJECT
public:
    using page_set = std::array<zor_lb*, clash_page_count>;

    /// `pages` outlive the watch. `page_names` name the pages in the tips.
    clash_marks_watch(const page_set& pages, std::span<const char* const> page_names,
                      QObject* parent = nullptr);

    /// The marks of the pages as they are now.
    const clash_marks& marks();
    /// The tip of a row (clash_tip); empty without a mark.
    QString tip(int page, int row);

signals:
    /// The marks of page `page` changed since they were last announced.
    void page_marks_changed(int page);

private:
    void stale();
    void announce();

    std::array<const zor_lb*, clash_page_count> pages_{};
    std::span<const char* const> names_;
    clash_marks marks_;
    clash_marks announced_;
    bool stale_ = true;
    QTimer* timer_;
};

} // namespace orvel
