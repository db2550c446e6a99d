#pragma once
// The view of the meter bridge: paints the qzmeters model through a QPainter canvas. Assistive
// technology reads it as a chart named "Meters", whose value lists the levels shown.
#include <QWidget>

namespace orvel {

class platform;
class qzmeters;

class qzmeters_widget : public QWidget {
    Q_OBJECT
public:
    qzmeters_widget(qzmeters& meters, platform& plat, QWidget* parent);

    /// "L 32, R 27, ..." for the levels of the last paint.
    QString levels_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qzmeters& meters_;
    platform& plat_;
};

} // namespace orvel
