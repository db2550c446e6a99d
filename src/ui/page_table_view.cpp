/*
 * A table view of one page grid that keeps selection, column widths, clicks and keys in step with
 * the `zor_lb` behind it, making every call into the grid inside `dispatch`. Selection flows both
 * ways: a user's selection is written into the grid, and the grid's selected row is read back on a
 * rebuild or a selection notice, with `syncing_` stopping the echo. Qt's own edit triggers are
 * off; a click on an editable cell opens the editor and records the cell, so closing the editor
 * can report the lost focus to the grid.
 */
#include "page_table_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>

#include "base/dispatch.h"
#include "base/subr.h"
#include "page_table_model.h"
#include "pages/zor_lb.h"

namespace orvel {

page_table_view::page_table_view(zor_lb& grid, platform& plat, QWidget* parent)
    : QTableView(parent), grid_(grid), plat_(plat), model_(new page_table_model(grid, plat, this)) {
    // The object name carries the page number.
    setObjectName(QStringLiteral("zorlb%1").arg(grid.page()));
    setModel(model_);
    setSortingEnabled(false);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editors open only from `cell_click`, which calls `edit` with every trigger allowed.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    // Rows are six pixels taller than a line of the current font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);

    // Sorting is left to the grid's own column rule; Qt sorting stays off.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { dispatch(plat_, [&] { grid_.Event_SortColumn(col); }); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { mirror_selection_to_grid(); });
    // A rebuilt page needs its widths applied again and the grid's selected row shown again.
    connect(model_, &page_table_model::structure_reset, this, [this] {
        // A rebuilt page drops any open editor without ending the edit.
        edit_row_ = edit_col_ = -1;
        apply_columns();
        select_grid_row();
    });
    connect(model_, &page_table_model::grid_selection_changed, this, [this] { select_grid_row(); });
    apply_columns();
    select_grid_row();
}

// For example, widths "40,*,0" over four columns: column 0 gets the larger of 40 and its heading's
// width, column 1 stretches, column 2 is hidden, and column 3, having no entry, takes the header's
// default size. Only the first "*" stretches; a later one keeps its current width. Last-section
// stretching is turned off because the star column does that job.
void page_table_view::apply_columns() {
    // Widths text: one entry per column, "*" takes the rest of the width, 0 hides the column.
    const QStringList widths = QString::fromStdString(grid_.column_widths()).split(QLatin1Char(','));
    auto* header = horizontalHeader();
    header->setStretchLastSection(false);
    star_ = -1;
    for (int col = 0; col < model_->columnCount(); ++col) {
        const QString w = col < widths.size() ? widths[col].trimmed() : QString();
        // Every column is reset to interactive, so the user can still drag its width.
        header->setSectionResizeMode(col, QHeaderView::Interactive);
        if (w == QLatin1String("*")) {
            setColumnHidden(col, false);
            if (star_ < 0) star_ = col;
            continue;
        }
        const int px = w.isEmpty() ? header->defaultSectionSize() : subr::ival(w.toStdString());
        setColumnHidden(col, px <= 0);
        // A column is never narrower than its heading ("D.Mix Left dB" keeps its "D").
        if (px > 0) header->resizeSection(col, std::max(px, header->sectionSizeHint(col)));
    }
    fit_star_column();
}

// The star column takes the viewport width less the visible other columns. With a viewport of 600
// and others of 450 it gets 150; when the others nearly fill the width, it still keeps four
// minimum section widths and the view scrolls sideways.
void page_table_view::fit_star_column() {
    // `star_` can be stale after the column count shrank, so it is checked against the current
    // count.
    if (star_ < 0 || star_ >= model_->columnCount()) return;
    auto* header = horizontalHeader();
    int others = 0;
    for (int col = 0; col < model_->columnCount(); ++col)
        if (col != star_ && !isColumnHidden(col)) others += header->sectionSize(col);
    header->resizeSection(star_, std::max(viewport()->width() - others, header->minimumSectionSize() * 4));
}

void page_table_view::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Refitted after the base class has laid out the new size.
    fit_star_column();
}

void page_table_view::mirror_selection_to_grid() {
    // Selection changes made by `select_grid_row` are not sent back to the grid.
    if (syncing_) return;
    const auto rows = selectionModel()->selectedRows();
    // An empty selection is passed to the grid as row -1.
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    dispatch(plat_, [&] { grid_.set_selected_row(row); });
}

void page_table_view::select_grid_row() {
    syncing_ = true;
    const int row = grid_.selected_row();
    // A grid row outside the table, including -1, clears the view's selection.
    if (row < 0 || row >= model_->rowCount())
        clearSelection();
    else
        selectRow(row);
    syncing_ = false;
}

void page_table_view::mousePressEvent(QMouseEvent* event) {
    // The base press runs first, so selection and the current cell are already updated when the
    // grid's click rule runs.
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) cell_click(event);
}

// A left double click never reaches the base handler, so Qt's double-click behaviour does not
// apply to it.
void page_table_view::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is one more click on the cell.
    if (event->button() == Qt::LeftButton)
        cell_click(event);
    else
        QTableView::mouseDoubleClickEvent(event);
}

void page_table_view::cell_click(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) return;
    const int row = at.row();
    const int col = at.column();
    const QRect cell = visualRect(at);
    // The click point is passed to the grid relative to the cell's top-left corner.
    const QPoint inside = event->position().toPoint() - cell.topLeft();

    // `handled` starts true, so the default check-box and editor actions run only when the grid's
    // rule returns false.
    bool handled = true;
    dispatch(plat_, [&] { handled = grid_.Event_CellClick(row, col, inside.x(), inside.y()); });
    if (handled) return;
    // The rule may have rebuilt the page; act only on a cell that still exists.
    if (row >= grid_.row_count() || col >= grid_.column_count()) return;

    cell_type type = cell_type::normal;
    dispatch(plat_, [&] { type = grid_.cell_type_at(row, col); });
    if (type == cell_type::check_box) {
        // A check box toggles its current state.
        dispatch(plat_, [&] { grid_.set_cell_check(row, col, !grid_.cell_check(row, col)); });
    } else if (type == cell_type::editable) {
        const QModelIndex target = model_->index(row, col);
        setCurrentIndex(target);
        edit_row_ = row;
        edit_col_ = col;
        // `AllEditTriggers` overrides the view's `NoEditTriggers`. If no editor opens, the
        // recorded cell is cleared so that `closeEditor` reports nothing.
        if (!edit(target, QAbstractItemView::AllEditTriggers, nullptr)) edit_row_ = edit_col_ = -1;
    }
}

void page_table_view::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    const int row = edit_row_;
    const int col = edit_col_;
    // The cell is cleared before the grid is told, so a second close reports nothing.
    edit_row_ = edit_col_ = -1;
    if (row >= 0) dispatch(plat_, [&] { grid_.Event_CellLostFocus(row, col); });
}

void page_table_view::keyPressEvent(QKeyEvent* event) {
    // While an editor is open, keys go straight to the table and the editor.
    if (state() != QAbstractItemView::EditingState) {
        std::string key;
        if (event->key() == Qt::Key_Backspace)
            key = std::string(1, 8);
        else if (event->text().size() == 1)
            key = event->text().toStdString();
        if (!key.empty()) {
            bool handled = false;
            dispatch(plat_, [&] { handled = grid_.Event_KeyDown(key); });
            if (handled) return;
        }
    }
    // Keys the grid leaves alone fall back to the table's own navigation.
    QTableView::keyPressEvent(event);
}

} // namespace orvel
