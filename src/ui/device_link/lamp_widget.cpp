/*
 * Draws a lamp control as a small filled circle with a grey rim and keeps it in step with the
 * lamp. Each change signal of the lamp sets visibility, enabled state and tooltip, repaints, and
 * reports the colour name to assistive technology as a value change. A factory, installed on the
 * first construction, gives every lamp widget an indicator role whose value text is colour_name().
 */
#include "device_link/lamp_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>

#include "link/link_controls.h"

namespace orvel {

namespace {

constexpr int diameter = 14;

class lamp_accessible : public QAccessibleWidget {
public:
    explicit lamp_accessible(lamp_widget* w) : QAccessibleWidget(w, QAccessible::Indicator) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return static_cast<lamp_widget*>(widget())->colour_name();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* lamp_factory(const QString& class_name, QObject* object) {
    // The name Qt passes is the class's meta-object name, namespace included; any other class gets
    // no interface from here, so Qt's own factories handle it.
    if (class_name == QLatin1String("orvel::lamp_widget") && object && object->isWidgetType())
        return new lamp_accessible(static_cast<lamp_widget*>(object));
    return nullptr;
}

} // namespace

lamp_widget::lamp_widget(link::lamp& lamp, QWidget* parent) : QWidget(parent), lamp_(lamp) {
    // The static initialiser runs on the first construction only, so the factory is installed once
    // however many lamps are made.
    static const bool factory_installed = [] {
        QAccessible::installFactory(lamp_factory);
        return true;
    }();
    (void)factory_installed;
    setFixedSize(sizeHint());
    // The lamp's signal can outlive the widget; through the guard a change after deletion does
    // nothing.
    QPointer<lamp_widget> guard(this);
    auto run = [guard] {
        if (!guard) return;
        guard->setVisible(guard->lamp_.visible());
        guard->setEnabled(guard->lamp_.enabled());
        guard->setToolTip(QString::fromStdString(guard->lamp_.help()));
        guard->update();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(guard.data(), guard->colour_name());
            QAccessible::updateAccessibility(&event);
        }
    };
    lamp_.changed.connect(run);
    run();
}

QString lamp_widget::colour_name() const {
    const auto c = lamp_.fill();
    if (c == link::green) return QStringLiteral("green");
    if (c == link::white) return QStringLiteral("white");
    return QColor(c.red, c.green, c.blue).name();
}

QSize lamp_widget::sizeHint() const {
    // 16 by 16: the circle's diameter plus a pixel each side for the rim.
    return {diameter + 2, diameter + 2};
}

void lamp_widget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto c = lamp_.fill();
    p.setBrush(QColor(c.red, c.green, c.blue));
    p.setPen(QPen(QColor(96, 96, 96), 1));
    // Inset by 1.5 so the 1-pixel pen, centred on the edge, covers pixels 1 to 15 and never leaves
    // the widget.
    p.drawEllipse(QRectF(1.5, 1.5, diameter - 1, diameter - 1));
}

} // namespace orvel
