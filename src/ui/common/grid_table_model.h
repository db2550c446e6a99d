#pragma once
// One table model for every grid-like core model (a page grid, the port map, the trim list). Each of
// them raises `structure_changed` when its rows or columns are rebuilt and `cell_changed(row, col)`
// when one cell changes; a small access object says how its cells read and which ones take edits.
#include <memory>
#include <string>

#include <QAbstractTableModel>

#include "base/signal.h"
#include "pages/zor_lb.h"

namespace orvel {

class platform;

/// How one grid-like model's cells read for the table.
class grid_access {
public:
    virtual ~grid_access() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual std::string heading(int col) const = 0;
    virtual std::string text(int row, int col) const = 0;
    virtual alignment align(int /*col*/) const { return alignment::normal; }
    /// A check-box cell shows its mark; its text, if any, is still shown.
    virtual bool is_check(int /*row*/, int /*col*/) const { return false; }
    virtual bool checked(int /*row*/, int /*col*/) const { return false; }
    /// Editable cells take the text the view's editor stores; false when the model refused it.
    virtual bool editable(int /*row*/, int /*col*/) const { return false; }
    virtual bool store(int /*row*/, int /*col*/, const std::string& /*text*/) { return false; }
    /// Row numbers in the vertical heading.
    virtual bool numbered_rows() const { return false; }
};

class grid_table_model : public QAbstractTableModel {
    Q_OBJECT
public:
    /// `plat` answers an error escaping a stored edit (see base/dispatch.h); without one the table
    /// takes no edits.
    grid_table_model(std::unique_ptr<grid_access> access, signal<>& structure_changed,
                     signal<int, int>& cell_changed, platform* plat, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /// The grid's columns, widths or rows were rebuilt; the view re-reads its layout and selection.
    void structure_reset();

private:
    bool in_range(const QModelIndex& index) const;

    std::unique_ptr<grid_access> access_;
    platform* plat_;
};

} // namespace orvel
