#pragma once
// The view of one page grid. Every click goes to the grid's click rule first; only when the rule lets
// it through does the view toggle a check box or start editing. Ended edits, space and backspace,
// heading clicks and the selected row go to the grid too. The view never sorts.
// From the keyboard: F2 or a typed character on an editable cell is a click there that starts
// editing (the character goes into the editor); Return on a Location cell is a click there, then the
// next row becomes current, so a page is assigned from the top down; Return elsewhere is a click on
// the cell. Tab leaves the grid.
#include <QTableView>

class QKeyEvent;

namespace orvel {

class platform;
class page_table_model;
class zor_lb;

class page_table_view : public QTableView {
    Q_OBJECT
public:
    page_table_view(zor_lb& grid, platform& plat, QWidget* parent = nullptr);

    page_table_model* page_model() const { return model_; }
    /// Gives the table its model, columns and selection; done when it is first shown, or earlier by
    /// whoever needs its cells laid out before that.
    void attach();
    /// A cell is being edited in place.
    bool editing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// No type-ahead: a letter must not move the selection, or the next space clears another row.
    void keyboardSearch(const QString&) override {}

private:
    void cell_click(QMouseEvent* event);
    /// A click on a cell: the click rule, then the view's default (toggle or edit). `typed` is the key
    /// that started it, passed on to the editor.
    void click_cell(int row, int col, QPoint inside, QKeyEvent* typed = nullptr);
    bool location_column(int col) const;
    void assign_and_step(const QModelIndex& at);
    void apply_columns();
    void fit_star_column();
    void mirror_selection_to_grid();
    void select_grid_row();

    zor_lb& grid_;
    platform& plat_;
    page_table_model* model_;
    int edit_row_ = -1;
    int edit_col_ = -1;
    bool syncing_ = false;
    bool attached_ = false;
    int star_ = -1;
};

} // namespace orvel
