#pragma once
// The table model of one page grid: the shared grid adapter over the grid's cells, headings, check
// marks and alignments, plus the grid's own selection notice.
#include "grid_table_model.h"

namespace orvel {

class page_table_model : public grid_table_model {
    Q_OBJECT
public:
    page_table_model(zor_lb& grid, platform& plat, QObject* parent = nullptr);

    zor_lb& grid() { return grid_; }

signals:
    /// The grid's selected row changed from the model side.
    void grid_selection_changed();

private:
    zor_lb& grid_;
};

} // namespace orvel
