#include "page_table_model.h"

#include <QPointer>

#include "base/dispatch.h"
#include "pages/zor_lb.h"

namespace orvel {

page_table_model::page_table_model(zor_lb& grid, platform& plat, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), plat_(plat) {
    QPointer<page_table_model> self(this);
    grid_.structure_changed.connect([self] {
        if (!self) return;
        self->beginResetModel();
        self->endResetModel();
        emit self->structure_reset();
    });
    grid_.cell_changed.connect([self](int row, int col) {
        if (!self || row < 0 || row >= self->rowCount() || col < 0 || col >= self->columnCount()) return;
        const QModelIndex at = self->index(row, col);
        emit self->dataChanged(at, at);
    });
    grid_.selection_changed.connect([self] {
        if (self) emit self->grid_selection_changed();
    });
}

int page_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.row_count();
}

int page_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.column_count();
}

bool page_table_model::in_range(const QModelIndex& index) const {
    return index.isValid() && !index.parent().isValid() && index.model() == this &&
           index.row() < rowCount() && index.column() < columnCount();
}

bool page_table_model::is_check_cell(int row, int col) const {
    return grid_.cell_type_at(row, col) == cell_type::check_box;
}

QVariant page_table_model::data(const QModelIndex& index, int role) const {
    if (!in_range(index)) return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(grid_.cell(row, col));
    case Qt::ToolTipRole:
        // Narrow columns (an "A:" reference in "Ref") cut the text short; the tip shows it whole.
        if (grid_.cell(row, col).empty()) return {};
        return QString::fromStdString(grid_.cell(row, col));
    case Qt::CheckStateRole:
        if (!is_check_cell(row, col)) return {};
        return grid_.cell_check(row, col) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        switch (grid_.column_alignment(col)) {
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

QVariant page_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section;
    if (section < 0 || section >= grid_.column_count()) return {};
    return QString::fromStdString(grid_.heading(section));
}

Qt::ItemFlags page_table_model::flags(const QModelIndex& index) const {
    if (!in_range(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is started by the view only when the click rule lets it; check marks are toggled by the
    // view too, so the cells are never user-checkable on their own.
    if (grid_.cell_type_at(index.row(), index.column()) == cell_type::editable) f |= Qt::ItemIsEditable;
    return f;
}

bool page_table_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !in_range(index)) return false;
    const std::string text = value.toString().toStdString();
    bool stored = false;
    dispatch(plat_, [&] {
        grid_.set_cell(index.row(), index.column(), text);
        stored = true;
    });
    return stored;
}

} // namespace orvel
