#pragma once
// The table model of one page grid: the shared grid adapter over the grid's cells, headings, check
// marks and alignments, plus the grid's own selection notice and the error check's marks: every cell
// of a row that the check reports is tinted (red for a clash, amber for a finding), and its tip and
// accessible description name the rows it clashes with and its findings.
#include "common/grid_table_model.h"

namespace orvel {

class clash_marks_watch;

class page_table_model : public grid_table_model {
    Q_OBJECT
public:
    /// True on every cell of a row with a clash mark.
    static constexpr int clash_role = Qt::UserRole + 1;
    /// True on every cell of a row with a finding of the error check (and no clash).
    static constexpr int finding_role = Qt::UserRole + 2;

    page_table_model(zor_lb& grid, platform& plat, QObject* parent = nullptr);

    zor_lb& grid() { return grid_; }
    /// Shows the marks `watch` holds for this page; the watch outlives the model.
    void show_clash_marks(clash_marks_watch* watch);

    QVariant data(const QModelIndex& index, int role) const override;

signals:
    /// The grid's selected row changed from the model side.
    void grid_selection_changed();

private:
    /// The row has a clash mark (only the output pages can).
    bool clashes(int row) const;

    zor_lb& grid_;
    clash_marks_watch* marks_ = nullptr;
};

} // namespace orvel
