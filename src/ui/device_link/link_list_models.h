#pragma once
// Item models over the device-link window's two busy lists: the link log (a line per datagram, newest
// first, trimmed at its oldest) and the device list (a row per unit, only appended or emptied). They
// follow the control's detailed row signals instead of reading the whole list again, and pass a burst
// of changes on at most a few times a second: the first change of a quiet list shows at once, the rest
// of a burst together when the pause ends. A view over them stays responsive under any traffic.
#include <functional>

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QStringList>
#include <QTimer>

namespace orvel {

class list_box;
namespace link {
class column_list;
}

/// Least time between two batches of changes passed to the view.
inline constexpr int list_model_pause_ms = 200;

/// The link log. Rows are the control's; the model keeps the copy the view was last told of, since the
/// control's rows move under it (a new line goes to the top).
class log_list_model : public QAbstractListModel {
public:
    log_list_model(list_box& log, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    /// The line; its tip is the whole line too.
    QVariant data(const QModelIndex& index, int role) const override;
    /// Passes on what changed since the last batch now, instead of at the end of the pause.
    void flush();

private:
    void changed_later();

    list_box& log_;
    QStringList shown_;
    /// Lines put at the top since the last batch; any other change than a new top line or a trimmed
    /// bottom line sets `reset_`.
    int new_top_ = 0;
    bool reset_ = false;
    QTimer pause_;
    bool pending_ = false;
};

/// The device list. Rows are only appended or all removed, so the control's rows are read directly;
/// the model only holds back how many of them the view knows of.
class device_table_model : public QAbstractTableModel {
public:
    device_table_model(link::column_list& list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void flush();
    /// Called after each batch the view was told of (rows shown, headings), to mirror the selection.
    std::function<void()> after_flush;

private:
    void changed_later();

    link::column_list& list_;
    int shown_ = 0;
    int columns_ = 0;
    QTimer pause_;
    bool pending_ = false;
};

} // namespace orvel
