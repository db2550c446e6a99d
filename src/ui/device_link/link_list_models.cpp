/*
 * Turns a control's row signals into item-model notifications at a limited rate. Each signal notes
 * what changed and calls changed_later, which flushes at once if the pause timer is idle and then
 * starts it, or else marks the change as pending; when the timer ends, a pending change flushes
 * and starts the timer again. The log model keeps its own copy of the lines and, unless a reset
 * was noted, passes new top lines and trimmed bottom lines on as inserts and removals; the device
 * model keeps only the row and column counts the view knows and reads cells from the list.
 */
#include "device_link/link_list_models.h"

#include <algorithm>

#include "base/controls.h"
#include "link/link_controls.h"

#include "common/qt_text.h"

namespace orvel {

namespace {

/// The pause timer: single-shot, `list_model_pause_ms` long, running `on_end` when it ends.
void set_up_pause(QTimer& pause, QObject* context, std::function<void()> on_end) {
    pause.setSingleShot(true);
    pause.setInterval(list_model_pause_ms);
    QObject::connect(&pause, &QTimer::timeout, context, std::move(on_end));
}

} // namespace

log_list_model::log_list_model(list_box& log, QObject* parent) : QAbstractListModel(parent), log_(log) {
    for (const auto& row : log_.rows())
        shown_ << q(row);
    // Going through changed_later, not flush, starts another pause, so a steady stream gives one
    // batch per pause.
    set_up_pause(pause_, this, [this] {
        if (pending_) changed_later();
    });
    log_.rows_inserted.connect([this](int first, int count) {
        // Only insertions at row 0 are counted; rows put anywhere else can only be passed on by a
        // full reset.
        if (first == 0)
            new_top_ += count;
        else
            reset_ = true;
        changed_later();
    });
    log_.rows_removed.connect([this](int first, int count) {
        // Trimming the oldest lines needs no note: the batch keeps as many of the shown lines as fit.
        if (first != log_.row_count()) reset_ = true;
        (void)count;
        changed_later();
    });
    log_.row_changed.connect([this](int) {
        reset_ = true;
        changed_later();
    });
    log_.rows_reset.connect([this] {
        reset_ = true;
        // A reset of the control is passed on at once, pause or not, and clears anything pending.
        flush();
    });
}

int log_list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant log_list_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return shown_[index.row()];
    return {};
}

void log_list_model::changed_later() {
    if (pause_.isActive()) {
        pending_ = true;
        return;
    }
    flush();
    pause_.start();
}

void log_list_model::flush() {
    pending_ = false;
    if (reset_) {
        beginResetModel();
        shown_.clear();
        for (const auto& row : log_.rows())
            shown_ << q(row);
        endResetModel();
    } else {
        const int now = log_.row_count();
        // Example: 5 lines shown, 3 new at the top, log trimmed to 6: now 6, added 3, kept 3, so
        // shown rows 3 to 4 go and 3 rows go in at 0, leaving 6. The min keeps added within the
        // log when more lines came than it now holds.
        const int added = std::min(new_top_, now);
        // Of the lines shown, the newest `kept` are still in the log, below the added ones.
        const int kept = now - added;
        // Removals are told before insertions, so each notification's row numbers match what the
        // view has at that moment.
        if (kept < shown_.size()) {
            beginRemoveRows({}, kept, static_cast<int>(shown_.size()) - 1);
            shown_.erase(shown_.begin() + kept, shown_.end());
            endRemoveRows();
        }
        if (added > 0) {
            beginInsertRows({}, 0, added - 1);
            QStringList top;
            top.reserve(added);
            for (int i = 0; i < added; ++i)
                top << q(log_.row(i));
            shown_ = top + shown_;
            endInsertRows();
        }
    }
    new_top_ = 0;
    reset_ = false;
}

device_table_model::device_table_model(link::column_list& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), shown_(list.row_count()), columns_(list.column_count()) {
    set_up_pause(pause_, this, [this] {
        if (pending_) changed_later();
    });
    // The appended range is ignored: the flush compares the list's row count with shown_.
    list_.rows_appended.connect([this](int, int) { changed_later(); });
    list_.rows_reset.connect([this] { flush(); });
    // New columns or headings (the list's Open handler): rare, so passed on at once.
    list_.changed.connect([this] {
        // changed fires for any change of the list's state; only a change in column count is
        // passed on, and at once.
        if (list_.column_count() != columns_) flush();
    });
}

int device_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int device_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant device_table_model::data(const QModelIndex& index, int role) const {
    // Checked against the list, not shown_: a row the view still has may be gone from an emptied
    // list until the reset is passed on.
    if (!index.isValid() || index.row() >= list_.row_count()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return q(list_.cell(index.row(), index.column()));
    return {};
}

QVariant device_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const auto& headings = list_.headings();
    if (section < 0 || static_cast<std::size_t>(section) >= headings.size()) return {};
    return q(headings[static_cast<std::size_t>(section)]);
}

void device_table_model::changed_later() {
    if (pause_.isActive()) {
        pending_ = true;
        return;
    }
    flush();
    pause_.start();
}

void device_table_model::flush() {
    pending_ = false;
    const int rows = list_.row_count();
    // Fewer rows than shown means the list was emptied, which only a reset can tell the view.
    if (rows < shown_ || list_.column_count() != columns_) {
        beginResetModel();
        shown_ = rows;
        columns_ = list_.column_count();
        endResetModel();
    } else if (rows > shown_) {
        beginInsertRows({}, shown_, rows - 1);
        shown_ = rows;
        endInsertRows();
    }
    // Runs after every flush, even one that told the view nothing.
    if (after_flush) after_flush();
}

} // namespace orvel
