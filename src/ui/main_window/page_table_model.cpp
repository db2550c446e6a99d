/*
 * Builds the table model of one page grid by handing the shared grid adapter an access object that
 * reads and edits the grid, then layers the error check's marks on top. The grid's selection
 * notice is relayed as a Qt signal. Until show_clash_marks gives a watch, data answers exactly
 * like the plain adapter; afterwards it also answers the clash and finding roles, tints row
 * backgrounds and extends tips, all from that watch.
 */
#include "main_window/page_table_model.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPointer>

#include "common/control_binders.h"
#include "main_window/clash_marks_watch.h"
#include "main_window/row_tints.h"

namespace orvel {

namespace {

// Every call forwards to the grid. A cell counts as a check box or as editable only by its cell
// type, and a stored edit returns whatever the grid's edit rule returns.
class page_access final : public grid_access {
public:
    explicit page_access(zor_lb& grid) : grid_(grid) {}
    int rows() const override { return grid_.row_count(); }
    int columns() const override { return grid_.column_count(); }
    std::string heading(int col) const override { return grid_.heading(col); }
    std::string text(int row, int col) const override { return grid_.cell(row, col); }
    alignment align(int col) const override { return grid_.column_alignment(col); }
    bool is_check(int row, int col) const override {
        return grid_.cell_type_at(row, col) == cell_type::check_box;
    }
    bool checked(int row, int col) const override { return grid_.cell_check(row, col); }
    bool editable(int row, int col) const override {
        return grid_.cell_type_at(row, col) == cell_type::editable;
    }
    bool store(int row, int col, const std::string& text) override {
        return grid_.Event_CellEdit(row, col, text);
    }
    bool numbered_rows() const override { return true; }

private:
    zor_lb& grid_;
};

} // namespace

page_table_model::page_table_model(zor_lb& grid, platform& plat, QObject* parent)
    : grid_table_model(std::make_unique<page_access>(grid), grid.structure_changed, grid.cell_changed, &plat,
                       parent),
      grid_(grid) {
    // The guarded pointer goes null when the model is destroyed, so a selection notice arriving
    // after that emits nothing instead of touching a deleted object.
    QPointer<page_table_model> self(this);
    grid_.selection_changed.connect([self] {
        if (self) emit self->grid_selection_changed();
    });
}

void page_table_model::show_clash_marks(clash_marks_watch* watch) {
    marks_ = watch;
    connect(watch, &clash_marks_watch::page_marks_changed, this, [this](int page) {
        // Marks of other pages are ignored, and an empty table has no corner index to span. One
        // row's marks colour every cell of that row, so the whole table is refreshed in the
        // mark-related roles only.
        if (page != grid_.page() || rowCount() == 0 || columnCount() == 0) return;
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1),
            {Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole, clash_role, finding_role});
    });
}

// Pages numbered at or past clash_page_count never clash and are never looked up in the watch.
// This needs marks_ set, which data checks before calling it.
bool page_table_model::clashes(int row) const {
    return grid_.page() < clash_page_count && marks_->marks().marked(grid_.page(), row);
}

QVariant page_table_model::data(const QModelIndex& index, int role) const {
    QVariant plain = grid_table_model::data(index, role);
    if (!marks_ || !index.isValid()) return plain;
    switch (role) {
    case clash_role:
        return clashes(index.row());
    case finding_role:
        return !clashes(index.row()) && marks_->has_finding(grid_.page(), index.row());
    case Qt::BackgroundRole:
        // A soft red or amber under the palette's text; a selected marked row is tinted by the view's
        // delegate.
        if (clashes(index.row()))
            return QBrush(row_tint_background(row_tint::clash, QGuiApplication::palette()));
        if (marks_->has_finding(grid_.page(), index.row()))
            return QBrush(row_tint_background(row_tint::finding, QGuiApplication::palette()));
        return plain;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString tip = marks_->tip(grid_.page(), index.row());
        if (tip.isEmpty()) return plain;
        if (role == Qt::AccessibleDescriptionRole) return tip;
        // The cell's own tip (its whole text) comes first.
        const QString own = grid_table_model::data(index, Qt::DisplayRole).toString();
        // For example, a cell reading "Out 3" on a row with a tip shows "Out 3", a line break,
        // then the tip; an empty cell shows the tip alone.
        return plain_tip(own.isEmpty() ? tip : own + QLatin1Char('\n') + tip);
    }
    default:
        return plain;
    }
}

} // namespace orvel
