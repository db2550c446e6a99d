/*
 * Wires each output page grid's change signals to a stale flag and a zero-interval single-shot
 * timer. marks() sweeps again only while stale. announce(), run by that timer once control returns
 * to the event loop, compares the fresh marks page by page with the last announced ones and emits
 * page_marks_changed for every page that differs.
 */
#include "clash_marks_watch.h"

#include <QPointer>
#include <QTimer>

namespace orvel {

clash_marks_watch::clash_marks_watch(const page_set& pages, std::span<const char* const> page_names,
                                     QObject* parent)
    : QObject(parent), names_(page_names), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &clash_marks_watch::announce);
    // A grid's connection can outlive the watch; after the watch is destroyed, a later signal
    // finds `self` null and does nothing.
    QPointer<clash_marks_watch> self(this);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        zor_lb& grid = *pages[i];
        pages_[i] = &grid;
        grid.structure_changed.connect([self] {
            if (self) self->stale();
        });
        grid.cell_changed.connect([self](int, int col) {
            // Only a row's name and reference take part in the check.
            if (self && (col == col_name || col == col_ref)) self->stale();
        });
    }
}

void clash_marks_watch::stale() {
    stale_ = true;
    // Starting the timer only when it is idle folds a burst of changes into one announce.
    if (!timer_->isActive()) timer_->start();
}

const clash_marks& clash_marks_watch::marks() {
    if (stale_) {
        marks_ = clash_marks(pages_);
        stale_ = false;
    }
    return marks_;
}

QString clash_marks_watch::tip(int page, int row) {
    return QString::fromStdString(clash_tip(marks(), pages_, names_, page, row));
}

void clash_marks_watch::announce() {
    const clash_marks& now = marks();
    for (int page = 0; page < clash_page_count; ++page) {
        if (!now.same_page(announced_, page)) emit page_marks_changed(page);
    }
    announced_ = now;
}

} // namespace orvel
