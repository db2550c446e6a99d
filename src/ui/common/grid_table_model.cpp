/*
 * Adapts a grid_access to Qt's table model. The grid's two signals become a model reset (plus
 * structure_reset) or a dataChanged for one cell. Reads ask the access object on every call, with
 * nothing cached. Edits go from setData to the access object's store under dispatch(), and only
 * when a platform was given.
 */
#include "common/grid_table_model.h"

#include <QPointer>

#include "base/dispatch.h"

#include "common/control_binders.h"

namespace orvel {

grid_table_model::grid_table_model(std::unique_ptr<grid_access> access, signal<>& structure_changed,
                                   signal<int, int>& cell_changed, platform* plat, QObject* parent)
    : QAbstractTableModel(parent), access_(std::move(access)), plat_(plat) {
    // The grid's signals may fire after the table model is deleted; the lambdas then do nothing.
    QPointer<grid_table_model> self(this);
    structure_changed.connect([self] {
        if (!self) return;
        // An empty begin/end pair is enough since nothing is cached: views read the row and column
        // counts again afterwards.
        self->beginResetModel();
        self->endResetModel();
        emit self->structure_reset();
    });
    cell_changed.connect([self](int row, int col) {
        // A cell outside the current counts is dropped, as is any cell change arriving after the
        // model is gone.
        if (!self || row < 0 || row >= self->rowCount() || col < 0 || col >= self->columnCount()) return;
        const QModelIndex at = self->index(row, col);
        emit self->dataChanged(at, at);
    });
}

int grid_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : access_->rows();
}

int grid_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : access_->columns();
}

bool grid_table_model::in_range(const QModelIndex& index) const {
    // isValid rules out negative rows and columns; the upper bounds are checked against the
    // current counts, which the grid can shrink before a view drops an old index.
    return index.isValid() && !index.parent().isValid() && index.model() == this &&
           index.row() < rowCount() && index.column() < columnCount();
}

QVariant grid_table_model::data(const QModelIndex& index, int role) const {
    if (!in_range(index)) return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(access_->text(row, col));
    case Qt::ToolTipRole: {
        // Narrow columns (an "A:" reference, a long port name) cut the text short; the tip shows it whole.
        const std::string text = access_->text(row, col);
        if (text.empty()) return {};
        return plain_tip(QString::fromStdString(text));
    }
    case Qt::CheckStateRole:
        if (!access_->is_check(row, col)) return {};
        return access_->checked(row, col) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        switch (access_->align(col)) {
        case alignment::centre:
            return QVariant::fromValue(Qt::AlignCenter);
        case alignment::right:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case alignment::normal:
            break;
        }
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant grid_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // The vertical heading shows the section as it is, so rows are numbered from 0.
    if (orientation == Qt::Vertical) return access_->numbered_rows() ? QVariant(section) : QVariant();
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(access_->heading(section));
}

Qt::ItemFlags grid_table_model::flags(const QModelIndex& index) const {
    if (!in_range(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check marks are toggled by the views through the models' click rules, so cells are never
    // user-checkable on their own; editing, where a cell takes it, is started by the view.
    if (plat_ && access_->editable(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool grid_table_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Any role but EditRole, a check toggle among them, is refused here.
    if (!plat_ || role != Qt::EditRole || !in_range(index)) return false;
    const std::string text = value.toString().toStdString();
    bool stored = false;
    // `stored` stays false when store refuses the text or when dispatch answers an error thrown by
    // it, so the view keeps the old text.
    dispatch(*plat_, [&] { stored = access_->store(index.row(), index.column(), text); });
    return stored;
}

} // namespace orvel
