#pragma once
// Keeps the error check's marks by row up to date for the page grids: the clashes of the output pages
// (pages/clash_sweep.h) and the consistency findings of every page (blocks/error_check.h). Any change
// of a page, the port map or the trim list makes them stale; they are worked out again when next read,
// and once per burst of changes (after control returns to the event loop) the pages whose marks
// differ are announced, so their views repaint. Reading never changes a page.
#include <array>
#include <map>
#include <span>
#include <string>

#include <QObject>

#include "pages/clash_sweep.h"
#include "pages/zor_lb.h"

class QTimer;

namespace orvel {

class configuration;

/// The output pages, the ones the clash check sweeps.
inline constexpr int clash_page_count = pg_param + 1;

class clash_marks_watch : public QObject {
    Q_OBJECT
public:
    /// `c` outlives the watch. `page_names` name the pages in the tips.
    clash_marks_watch(configuration& c, std::span<const char* const> page_names, QObject* parent = nullptr);

    /// The clash marks of the output pages as they are now.
    const clash_marks& marks();
    /// The row has a finding of the error check.
    bool has_finding(int page, int row);
    /// The tip of a row: its clashes (clash_tip), then its findings, one a line; empty without a mark.
    QString tip(int page, int row);

signals:
    /// The marks of page `page` changed since they were last announced.
    void page_marks_changed(int page);

private:
    /// Per page, the texts of the findings of each row with any, one a line.
    using finding_marks = std::array<std::map<int, std::string>, page_count>;

    void stale();
    void findings_stale();
    void announce();
    const finding_marks& findings();

    const configuration& cfg_;
    std::array<const zor_lb*, clash_page_count> pages_{};
    std::span<const char* const> names_;
    clash_marks marks_;
    clash_marks announced_;
    finding_marks findings_;
    finding_marks announced_findings_;
    bool stale_ = true;
    bool findings_stale_ = true;
    QTimer* timer_;
};

} // namespace orvel
