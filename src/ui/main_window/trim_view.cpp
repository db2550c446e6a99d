#include "main_window/trim_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "pages/trim_listbox.h"

#include "common/grid_table_model.h"

namespace orvel {

namespace {

/// How the trim list reads as a table: the trims aligned right, and typed into in place; the list
/// refuses a text that is no trim.
class trim_access final : public grid_access {
public:
    explicit trim_access(trim_listbox& list) : list_(list) {}
    int rows() const override { return list_.row_count(); }
    int columns() const override { return trim_listbox::column_count; }
    std::string heading(int col) const override { return list_.heading(col); }
    std::string text(int row, int col) const override { return list_.cell(row, col); }
    alignment align(int col) const override {
        return col == trim_listbox::trim_column ? alignment::right : alignment::normal;
    }
    bool editable(int, int col) const override { return col == trim_listbox::trim_column; }
    bool store(int row, int col, const std::string& text) override {
        return col == trim_listbox::trim_column && list_.Edit_trim(row, text);
    }

private:
    trim_listbox& list_;
};

/// A key that types into a cell: printable text, with no modifier but shift.
bool typing(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

/// The list's table: a click on a trim, F2 or a typed character on a row edits that row's trim,
/// whichever column the keyboard is in.
class trim_table_view final : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QModelIndex current = currentIndex();
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (state() != EditingState && current.isValid() &&
            ((event->key() == Qt::Key_F2 && plain) || typing(event))) {
            const QModelIndex trim = model()->index(current.row(), trim_listbox::trim_column);
            setCurrentIndex(trim);
            if (event->key() == Qt::Key_F2)
                edit(trim, EditKeyPressed, event);
            else
                edit(trim, AnyKeyPressed, event);
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

} // namespace

QWidget* create_trim_view(trim_listbox& model, platform& plat, QWidget* parent) {
    auto* view = new trim_table_view(parent);
    view->setObjectName(QStringLiteral("lb_trim"));
    view->setAccessibleName(QStringLiteral("Trims"));
    view->setModel(new grid_table_model(std::make_unique<trim_access>(model), model.structure_changed,
                                        model.cell_changed, &plat, view));
    view->setShowGrid(true);
    view->setSortingEnabled(false);
    // Editing starts from the view's own rules (a click on a trim, F2, typing), never by itself.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setVisible(true);
    view->horizontalHeader()->setSectionsClickable(false);
    view->setColumnWidth(trim_listbox::name_column, 160);
    view->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(view, &QAbstractItemView::clicked, view, [view](const QModelIndex& at) {
        if (at.column() == trim_listbox::trim_column) view->edit(at);
    });
    return view;
}

} // namespace orvel
