/*
 * Adapts a `zor_lb` page grid to the shared `grid_table_model`. `page_access` answers each table
 * question by forwarding it to the grid. The model also relays the grid's selection notice as a Qt
 * signal.
 */
#include "page_table_model.h"

#include <QPointer>

namespace orvel {

namespace {

// Whether a cell is a check box or editable depends on that cell's type in the grid, so it can
// differ from row to row within one column.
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
    void store(int row, int col, const std::string& text) override { grid_.set_cell(row, col, text); }
    bool numbered_rows() const override { return true; }

private:
    zor_lb& grid_;
};

} // namespace

// The base class is given the grid's structure and cell change notices, so its table follows grid
// changes.
page_table_model::page_table_model(zor_lb& grid, platform& plat, QObject* parent)
    : grid_table_model(std::make_unique<page_access>(grid), grid.structure_changed, grid.cell_changed, &plat,
                       parent),
      grid_(grid) {
    // The connection on the grid is never removed. The `QPointer` turns a notice that arrives
    // after the model is deleted into a no-op.
    QPointer<page_table_model> self(this);
    grid_.selection_changed.connect([self] {
        if (self) emit self->grid_selection_changed();
    });
}

} // namespace orvel
