/*
 * Paints one link::shape as a rectangle or ellipse and keeps the widget's visibility in step with
 * it. Each change signal of the shape sets the visibility and schedules a repaint, and paintEvent
 * reads the colours, border width and oval flag at paint time.
 */
#include "device_link/shape_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>

#include "link/link_controls.h"

namespace orvel {

namespace {

QAccessibleInterface* shape_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("orvel::shape_widget") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

QColor qcolour(link::colour c) {
    return {c.red, c.green, c.blue};
}

} // namespace

shape_widget::shape_widget(link::shape& shape, QWidget* parent) : QWidget(parent), shape_(shape) {
    static const bool factory_installed = [] {
        QAccessible::installFactory(shape_factory);
        return true;
    }();
    (void)factory_installed;
    setObjectName(QString::fromStdString(shape.name()));
    // The connection can outlive the widget, so the slot first checks this pointer, which Qt
    // clears when the widget is destroyed.
    QPointer<shape_widget> guard(this);
    auto run = [guard] {
        if (!guard) return;
        guard->setVisible(guard->shape_.visible());
        guard->update();
    };
    shape_.changed.connect(run);
    // Applies the shape's current visibility once, before any change arrives.
    run();
}

void shape_widget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, shape_.oval());
    const int b = shape_.border_width();
    // A zero or negative width draws no outline, so only the fill shows.
    if (b > 0)
        p.setPen(QPen(qcolour(shape_.border()), b));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(qcolour(shape_.fill()));
    // The outline lies inside the shape's bounds.
    const QRectF r = QRectF(rect()).adjusted(b / 2.0, b / 2.0, -b / 2.0, -b / 2.0);
    // With b = 3 the rectangle is inset by 1.5 on each side, so a pen centred on that edge reaches
    // exactly to the widget's edge.
    if (shape_.oval())
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

} // namespace orvel
