#pragma once
// The table model of one page grid: the shared grid adapter over the grid's cells, headings, check
// marks and alignments, plus the grid's own selection notice and, on an output page, the clash marks:
// every cell of a row that the error check reports is tinted, and its tip and accessible
// description name the rows it clashes with.
#include "grid_table_model.h"

namespace orvel {

class clash_marks_watch;

class page_table_model : public grid_table_model {
    Q_OBJECT
public:
    /// True on every cell of a row with a clash mark.
    static constexpr int clash_role = Qt::UserRole + 1;

    page_table_model(zor_lb& grid, platform& plat, QObject* parent = nullptr);

    zor_lb& grid() { return grid_; }
    /// Shows the marks `watch` holds for this page; the watch outlives the model.
    void show_clash_marks(clash_marks_watch* watch);

    QVariant data(const QModelIndex& index, int role) const override;

signals:
    /// The grid's selected row changed from the model side.
    void grid_selection_changed();

private:
    zor_lb& grid_;
    clash_marks_watch* marks_ = nullptr;
};

} // namespace orvel
