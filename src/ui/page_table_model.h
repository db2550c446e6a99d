#pragma once
// A QAbstractTableModel over one page grid. It shows the grid's cells, headings, check marks and
// alignments, stores edited texts, and follows the grid's notifications.
#include <QAbstractTableModel>

namespace orvel {

class platform;
class zor_lb;

class page_table_model : public QAbstractTableModel {
    Q_OBJECT
public:
    page_table_model(zor_lb& grid, platform& plat, QObject* parent = nullptr);

    zor_lb& grid() { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /// The grid's columns, widths or rows were rebuilt; the view re-reads its layout and selection.
    void structure_reset();
    /// The grid's selected row changed from the model side.
    void grid_selection_changed();

private:
    bool in_range(const QModelIndex& index) const;
    bool is_check_cell(int row, int col) const;

    zor_lb& grid_;
    platform& plat_;
};

} // namespace orvel
