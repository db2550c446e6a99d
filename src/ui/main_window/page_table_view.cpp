#include "main_window/page_table_view.h"

#include <optional>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStringList>
#include <QStyledItemDelegate>

#include "base/dispatch.h"
#include "base/subr.h"
#include "pages/zor_lb.h"

#include "main_window/page_table_model.h"
#include "main_window/row_tints.h"

namespace orvel {

namespace {

/// Draws a selected row with a clash mark in a red-tinted selection colour (amber for a finding of
/// the error check), so the mark still reads
/// while the row is selected, and frames the keyboard's cell: whole rows are selected, so the
/// selection alone does not show which column Return or F2 acts on.
class marked_row_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_HasFocus)) return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(
            QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        row_tint tint;
        if (index.data(page_table_model::clash_role).toBool())
            tint = row_tint::clash;
        else if (index.data(page_table_model::finding_role).toBool())
            tint = row_tint::finding;
        else
            return;
        for (auto group : {QPalette::Active, QPalette::Inactive})
            option->palette.setColor(group, QPalette::Highlight,
                                     row_tint_selected(tint, option->palette, group));
    }
};

/// A key that types into a cell: printable text, with no modifier but shift. Space clears a row.
bool typing(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || text == QLatin1String(" ")) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

} // namespace

page_table_view::page_table_view(zor_lb& grid, platform& plat, QWidget* parent)
    : QTableView(parent), grid_(grid), plat_(plat), model_(new page_table_model(grid, plat, this)) {
    setObjectName(QStringLiteral("zorlb%1").arg(grid.page()));
}

void page_table_view::showEvent(QShowEvent* event) {
    attach();
    QTableView::showEvent(event);
}

void page_table_view::attach() {
    // Giving a table its model builds its headers and much wiring: a page the user never opens at all
    // need not pay for it at start-up. The page model follows the grid from the start regardless.
    if (attached_) return;
    attached_ = true;
    setModel(model_);
    setSortingEnabled(false);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new marked_row_delegate(this));
    // Tab moves on to the next control: arrows move between cells.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { dispatch(plat_, [&] { grid_.Event_SortColumn(col); }); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { mirror_selection_to_grid(); });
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

void page_table_view::apply_columns() {
    if (!attached_) return;
    // Widths text: one entry per column, "*" takes the rest of the width, 0 hides the column.
    const QStringList widths = QString::fromStdString(grid_.column_widths()).split(QLatin1Char(','));
    auto* header = horizontalHeader();
    header->setStretchLastSection(false);
    star_ = -1;
    for (int col = 0; col < model_->columnCount(); ++col) {
        const QString w = col < widths.size() ? widths[col].trimmed() : QString();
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

void page_table_view::fit_star_column() {
    if (!attached_ || star_ < 0 || star_ >= model_->columnCount()) return;
    auto* header = horizontalHeader();
    int others = 0;
    for (int col = 0; col < model_->columnCount(); ++col)
        if (col != star_ && !isColumnHidden(col)) others += header->sectionSize(col);
    header->resizeSection(star_, std::max(viewport()->width() - others, header->minimumSectionSize() * 4));
}

void page_table_view::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fit_star_column();
}

void page_table_view::mirror_selection_to_grid() {
    if (syncing_) return;
    const auto rows = selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    dispatch(plat_, [&] { grid_.set_selected_row(row); });
}

void page_table_view::select_grid_row() {
    if (!attached_) return;
    syncing_ = true;
    const int row = grid_.selected_row();
    if (row < 0 || row >= model_->rowCount()) {
        clearSelection();
    } else {
        const int col = currentIndex().column();
        selectRow(row);
        // selectRow makes the row's first column current; the keyboard stays in the column it chose.
        if (col > 0 && col < model_->columnCount())
            selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
}

void page_table_view::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) cell_click(event);
}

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
    click_cell(at.row(), at.column(), event->position().toPoint() - visualRect(at).topLeft());
}

void page_table_view::click_cell(int row, int col, QPoint inside, QKeyEvent* typed) {
    bool handled = true;
    dispatch(plat_, [&] { handled = grid_.Event_CellClick(row, col, inside.x(), inside.y()); });
    if (handled) return;
    // The rule may have rebuilt the page; act only on a cell that still exists.
    if (row >= grid_.row_count() || col >= grid_.column_count()) return;

    cell_type type = cell_type::normal;
    dispatch(plat_, [&] { type = grid_.cell_type_at(row, col); });
    if (type == cell_type::check_box) {
        dispatch(plat_, [&] { grid_.set_cell_check(row, col, !grid_.cell_check(row, col)); });
    } else if (type == cell_type::editable) {
        const QModelIndex target = model_->index(row, col);
        setCurrentIndex(target);
        if (!typed) {
            edit(target, QAbstractItemView::AllEditTriggers, nullptr);
            return;
        }
        // Only a key-press trigger hands its key on to the new editor.
        const EditTriggers kept = editTriggers();
        setEditTriggers(QAbstractItemView::AnyKeyPressed);
        edit(target, QAbstractItemView::AnyKeyPressed, typed);
        setEditTriggers(kept);
    }
}

bool page_table_view::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool result = QTableView::edit(index, trigger, event);
    // Every editor that opens, also the next cell's after Tab in an editor, ends in the edit rule.
    if (result && editing() && index.isValid()) {
        edit_row_ = index.row();
        edit_col_ = index.column();
    }
    return result;
}

void page_table_view::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const int row = edit_row_;
    const int col = edit_col_;
    edit_row_ = edit_col_ = -1;
    // May open the next cell's editor (Tab in an editor), which records its own cell.
    QTableView::closeEditor(editor, hint);
    if (row >= 0) dispatch(plat_, [&] { grid_.Event_CellLostFocus(row, col); });
}

bool page_table_view::location_column(int col) const {
    switch (grid_.page()) {
    case pg_param:
        return false;
    case pg_pallet:
        return col == col_pallet_in_location;
    case pg_inserts:
        return col == col_location || col == col_send_location;
    default:
        return col == col_location;
    }
}

void page_table_view::assign_and_step(const QModelIndex& at) {
    const int row = at.row();
    const int col = at.column();
    click_cell(row, col, {});
    if (row + 1 >= model_->rowCount() || col >= model_->columnCount()) return;
    const QModelIndex next = model_->index(row + 1, col);
    setCurrentIndex(next);
    scrollTo(next);
}

void page_table_view::keyPressEvent(QKeyEvent* event) {
    if (editing()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A menu opened by a key (the level, insert or pallet menus) appears under the keyboard's cell.
    std::optional<platform::anchor> at_cell;
    if (const QModelIndex here = currentIndex(); here.isValid()) {
        const QPoint corner = viewport()->mapToGlobal(visualRect(here).bottomLeft());
        at_cell.emplace(plat_, point{corner.x(), corner.y()});
    }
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

    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool editable = model_->flags(current) & Qt::ItemIsEditable;
        if (event->key() == Qt::Key_F2 && plain && editable) {
            click_cell(current.row(), current.column(), {});
            return;
        }
        if (typing(event) && editable) {
            click_cell(current.row(), current.column(), {}, event);
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
            // Elsewhere Return is a click: it opens a level or insert menu, toggles a check box or
            // edits a name, which the keyboard could not reach otherwise.
            if (location_column(current.column()))
                assign_and_step(current);
            else
                click_cell(current.row(), current.column(), {});
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace orvel
