#include "device_link/qzmeters_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include "base/dispatch.h"
#include "link/qzmeters.h"

#include "common/qt_canvas.h"

namespace orvel {

namespace {

class meters_accessible : public QAccessibleWidget {
public:
    explicit meters_accessible(qzmeters_widget* w) : QAccessibleWidget(w, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return static_cast<qzmeters_widget*>(widget())->levels_text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* meters_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("orvel::qzmeters_widget") && object && object->isWidgetType())
        return new meters_accessible(static_cast<qzmeters_widget*>(object));
    return nullptr;
}

} // namespace

qzmeters_widget::qzmeters_widget(qzmeters& meters, platform& plat, QWidget* parent)
    : QWidget(parent), meters_(meters), plat_(plat) {
    static const bool factory_installed = [] {
        QAccessible::installFactory(meters_factory);
        return true;
    }();
    (void)factory_installed;
    setObjectName(QString::fromStdString(meters.name()));
    setAccessibleName(QStringLiteral("Meters"));
    setFixedSize(meters.width(), meters.height());
    // Every paint covers the whole control; there is nothing behind it to keep.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

QString qzmeters_widget::levels_text() const {
    static const char* names[] = {"L", "R", "C", "Ls", "Rs", "Lb", "Rb", "LFE"};
    QStringList parts;
    for (int i = 0; i < 8; ++i)
        parts << QStringLiteral("%1 %2")
                     .arg(QLatin1String(names[i]))
                     .arg(meters_.value[static_cast<std::size_t>(i)]);
    return parts.join(QStringLiteral(", "));
}

void qzmeters_widget::resizeEvent(QResizeEvent* event) {
    // The bridge draws itself from its size: a wider one shows more of its bars and scale.
    meters_.set_bounds(meters_.left, meters_.top, width(), height());
    QWidget::resizeEvent(event);
}

void qzmeters_widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qt_canvas g(painter);
    // Straight bars and ticks: sharp edges read better than smoothed ones here.
    painter.setRenderHint(QPainter::Antialiasing, false);
    dispatch(plat_, [&] { meters_.Event_Paint(g); });
}

} // namespace orvel
