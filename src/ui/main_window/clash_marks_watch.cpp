/*
 * Keeps two lazily rebuilt caches over the configuration: the clash marks of the swept output
 * pages, and the consistency findings by page and row. Change signals from the page grids, port
 * map and trim list only set a dirty flag and start a zero-interval single-shot timer. A burst of
 * edits therefore ends in one announce() once the event loop runs again. Readers rebuild a cache
 * only when its flag is set, and announce compares the fresh results with the last announced ones
 * so that only pages that differ are signalled.
 */
#include "main_window/clash_marks_watch.h"

#include <QPointer>
#include <QTimer>

#include "pages/configuration.h"
#include "blocks/error_check.h"

namespace orvel {

clash_marks_watch::clash_marks_watch(configuration& c, std::span<const char* const> page_names,
                                     QObject* parent)
    : QObject(parent), cfg_(c), names_(page_names), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &clash_marks_watch::announce);
    // The lambdas stored in the grids' signals may outlive this object; the QPointer makes them do
    // nothing after it is destroyed.
    QPointer<clash_marks_watch> self(this);
    for (int i = 0; i < page_count; ++i) {
        zor_lb& grid = c.zorlb(i);
        // Pages from clash_page_count on are not swept for clashes: their entries are never stored
        // in pages_, and their changes only dirty the findings.
        const bool swept = i < clash_page_count;
        if (swept) pages_[static_cast<std::size_t>(i)] = &grid;
        grid.structure_changed.connect([self, swept] {
            if (!self) return;
            if (swept) self->stale();
            self->findings_stale();
        });
        grid.cell_changed.connect([self, swept](int, int col) {
            if (!self) return;
            // Only a row's name and reference take part in the clash check.
            if (swept && (col == col_name || col == col_ref)) self->stale();
            self->findings_stale();
        });
    }
    // The findings read the port map and the trim list too.
    c.ports().structure_changed.connect([self] {
        if (self) self->findings_stale();
    });
    c.ports().cell_changed.connect([self](int, int) {
        if (self) self->findings_stale();
    });
    c.lb_trim().structure_changed.connect([self] {
        if (self) self->findings_stale();
    });
    c.lb_trim().cell_changed.connect([self](int, int) {
        if (self) self->findings_stale();
    });
}

void clash_marks_watch::stale() {
    stale_ = true;
    // One pending timeout serves any number of changes made before the event loop runs.
    if (!timer_->isActive()) timer_->start();
}

void clash_marks_watch::findings_stale() {
    findings_stale_ = true;
    if (!timer_->isActive()) timer_->start();
}

const clash_marks& clash_marks_watch::marks() {
    if (stale_) {
        marks_ = clash_marks(pages_);
        stale_ = false;
    }
    return marks_;
}

const clash_marks_watch::finding_marks& clash_marks_watch::findings() {
    if (findings_stale_) {
        for (auto& page : findings_)
            page.clear();
        for (const auto& f : blocks::consistency_findings(cfg_)) {
            // A finding whose page lies outside the grids is dropped rather than stored.
            if (f.page < 0 || f.page >= page_count) continue;
            std::string& text = findings_[static_cast<std::size_t>(f.page)][f.row];
            // Several findings on one row are joined one per line, so texts A and B become "A\nB".
            if (!text.empty()) text += '\n';
            text += f.text;
        }
        findings_stale_ = false;
    }
    return findings_;
}

bool clash_marks_watch::has_finding(int page, int row) {
    if (page < 0 || page >= page_count) return false;
    return findings()[static_cast<std::size_t>(page)].count(row) > 0;
}

QString clash_marks_watch::tip(int page, int row) {
    // Only output pages can carry clash text; on other pages the tip holds the findings alone.
    std::string tip = page < clash_page_count ? clash_tip(marks(), pages_, names_, page, row) : std::string();
    if (page >= 0 && page < page_count) {
        const auto& rows = findings()[static_cast<std::size_t>(page)];
        if (auto it = rows.find(row); it != rows.end()) {
            if (!tip.empty()) tip += '\n';
            tip += it->second;
        }
    }
    return QString::fromStdString(tip);
}

void clash_marks_watch::announce() {
    const clash_marks& now = marks();
    const finding_marks& found = findings();
    for (int page = 0; page < page_count; ++page) {
        const auto p = static_cast<std::size_t>(page);
        const bool clashes_differ = page < clash_page_count && !now.same_page(announced_, page);
        if (clashes_differ || found[p] != announced_findings_[p]) emit page_marks_changed(page);
    }
    // Stored after the loop, so the next announce compares against what the views were last told.
    announced_ = now;
    announced_findings_ = found;
}

} // namespace orvel
