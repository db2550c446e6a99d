/*
 * Shows the trim list as a read-only table. trim_access answers grid_table_model's questions about
 * rows, headings and cells straight from the list. The model's structure_changed and cell_changed
 * signals are passed to the table model so the view can follow the list. Rows are selected whole,
 * headings neither sort nor respond to clicks, the name column starts at 160 pixels and the last
 * column takes the remaining width.
 */
#include "trim_view.h"

#include <QHeaderView>
#include <QTableView>

#include "grid_table_model.h"
#include "pages/trim_listbox.h"

namespace orvel {

namespace {

/// How the trim list reads as a table: read-only, the trims aligned right.
class trim_access final : public grid_access {
public:
    explicit trim_access(const trim_listbox& list) : list_(list) {}
    int rows() const override { return list_.row_count(); }
    int columns() const override { return trim_listbox::column_count; }
    std::string heading(int col) const override { return list_.heading(col); }
    std::string text(int row, int col) const override { return list_.cell(row, col); }
    alignment align(int col) const override {
        // Only the trim column is right-aligned; every other column uses the normal alignment.
        return col == trim_listbox::trim_column ? alignment::right : alignment::normal;
    }

private:
    const trim_listbox& list_;
};

} // namespace

QWidget* create_trim_view(trim_listbox& model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("lb_trim"));
    view->setModel(new grid_table_model(std::make_unique<trim_access>(model), model.structure_changed,
                                        model.cell_changed, nullptr, view));
    view->setShowGrid(true);
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setVisible(true);
    // Header clicks do nothing, so a click can never ask for a sort.
    view->horizontalHeader()->setSectionsClickable(false);
    view->setColumnWidth(trim_listbox::name_column, 160);
    // Setting the name column's width first and then stretching the last section lets the later
    // columns fill the view whatever its width.
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace orvel
