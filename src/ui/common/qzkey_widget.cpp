/*
 * Shows one qzkey model as a widget. Every input and paint is forwarded into the model through
 * dispatch on the platform: mouse and keyboard become Event_MouseDown/Event_MouseUp, and painting
 * becomes Event_Paint on a qt_canvas. The model's repaint signal calls follow_model, which copies
 * the model's size, place, tooltip, name and visibility back onto the widget. An accessibility
 * factory, installed once, exposes the widget as a checkable button whose press action calls
 * press.
 */
#include "common/qzkey_widget.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "base/dispatch.h"
#include "base/qzkey.h"

#include "common/qt_canvas.h"

namespace orvel {

namespace {

// Reports the key as a checkable button, with its checked state read live from the model's lit
// flag.
class qzkey_accessible : public QAccessibleWidget {
public:
    explicit qzkey_accessible(qzkey_widget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<qzkey_widget*>(widget())->key().lit;
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<qzkey_widget*>(widget())->press();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt passes the class name from the meta-object, namespace included. Any other class gets nullptr,
// so Qt falls back to its own interface.
QAccessibleInterface* qzkey_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("orvel::qzkey_widget") && object && object->isWidgetType())
        return new qzkey_accessible(static_cast<qzkey_widget*>(object));
    return nullptr;
}

} // namespace

qzkey_widget::qzkey_widget(qzkey& key, platform& plat, QWidget* parent, bool place_from_model, bool open_key)
    : QWidget(parent), key_(key), plat_(plat), place_(place_from_model) {
    // The function-local static installs the factory only once per process, however many keys are
    // built.
    static const bool factory_installed = [] {
        QAccessible::installFactory(qzkey_factory);
        return true;
    }();
    (void)factory_installed;
    setObjectName(QString::fromStdString(key.name()));
    // The key paints its own rounded shape; it never erases what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    QPointer<qzkey_widget> self(this);
    // The model may outlive the widget. The QPointer turns a repaint that arrives after the widget
    // is destroyed into a no-op.
    key_.repaint.connect([self] {
        if (self) self->follow_model();
    });
    if (open_key) dispatch(plat_, [this] { key_.Event_Open(); });
    follow_model();
}

void qzkey_widget::follow_model() {
    // Negative model sizes are clamped to 0 before being fixed on the widget.
    setFixedSize(std::max(0, key_.width()), std::max(0, key_.height()));
    if (place_) move(key_.left, key_.top);
    setToolTip(QString::fromStdString(key_.help));
    setAccessibleName(QString::fromStdString(key_.caption.empty() ? key_.name() : key_.caption));
    setVisible(key_.visible());
    update();
}

void qzkey_widget::make_keyboard_operable() {
    setFocusPolicy(Qt::StrongFocus);
}

void qzkey_widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    {
        // The canvas is scoped so the key is painted first. The focus frame then sets its own
        // hint, brush and pen, because the key's painting leaves its own on the painter.
        qt_canvas g(painter);
        dispatch(plat_, [&] { key_.Event_Paint(g); });
    }
    if (hasFocus()) {
        // The focus frame: the key draws its own ring, so the frame lies on the outer edge.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        // The 2-pixel dashed pen is inset by 1 so the whole frame stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void qzkey_widget::press() {
    // Example: on a 40 by 20 widget, the release goes to (20, 10).
    dispatch(plat_, [&] { key_.Event_MouseDown(false); });
    dispatch(plat_, [&] { key_.Event_MouseUp(width() / 2, height() / 2); });
}

void qzkey_widget::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so keypad Enter counts as an unmodified key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat() && !space_down_) {
            space_down_ = true;
            dispatch(plat_, [&] { key_.Event_MouseDown(false); });
        }
        event->accept();
    } else if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat()) press();
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void qzkey_widget::keyReleaseEvent(QKeyEvent* event) {
    // Only a Space whose press this widget recorded sends the release. Any other release passes on
    // to QWidget.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && space_down_) {
        space_down_ = false;
        dispatch(plat_, [&] { key_.Event_MouseUp(width() / 2, height() / 2); });
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void qzkey_widget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void qzkey_widget::focusOutEvent(QFocusEvent* event) {
    // Space held while the focus leaves does not press the key: only its ring goes.
    if (space_down_) {
        space_down_ = false;
        // Clears the pressed state and repaints without sending Event_MouseUp.
        key_.kdown = false;
        key_.Invalidate();
    }
    QWidget::focusOutEvent(event);
    update();
}

void qzkey_widget::mousePressEvent(QMouseEvent* event) {
    const bool context = event->button() == Qt::RightButton;
    dispatch(plat_, [&] { key_.Event_MouseDown(context); });
    event->accept();
    // A press that opened a pop-up ends there: the pop-up takes the release, so the key gets it now.
    if (QApplication::activePopupWidget()) {
        const QPoint at = event->position().toPoint();
        dispatch(plat_, [&] { key_.Event_MouseUp(at.x(), at.y()); });
    }
}

void qzkey_widget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    dispatch(plat_, [&] { key_.Event_MouseUp(at.x(), at.y()); });
    event->accept();
}

} // namespace orvel
