#include "trim_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include "pages/trim_listbox.h"

namespace orvel {

namespace {

/// A read-only table model over the trim list; follows the list's notifications.
class trim_table_model : public QAbstractTableModel {
public:
    trim_table_model(trim_listbox& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
        QPointer<trim_table_model> self(this);
        list_.changed.connect([self] {
            if (!self) return;
            self->beginResetModel();
            self->endResetModel();
        });
        list_.cell_changed.connect([self](int row, int col) {
            if (!self || row < 0 || row >= self->rowCount() || col < 0 || col >= self->columnCount()) return;
            const QModelIndex at = self->index(row, col);
            emit self->dataChanged(at, at);
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : list_.row_count();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : trim_listbox::column_count;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(list_.cell(index.row(), index.column()));
        if (role == Qt::TextAlignmentRole && index.column() == trim_listbox::trim_column)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section < 0 || section >= trim_listbox::column_count) return {};
        return QString::fromStdString(list_.heading(section));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    trim_listbox& list_;
};

} // namespace

QWidget* create_trim_view(trim_listbox& model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("lb_trim"));
    view->setModel(new trim_table_model(model, view));
    view->setShowGrid(true);
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setVisible(true);
    view->horizontalHeader()->setSectionsClickable(false);
    view->setColumnWidth(trim_listbox::name_column, 160);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace orvel
