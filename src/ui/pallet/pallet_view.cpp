/*
 * Builds the Qt window for the `pallet_w` dialog model. The window holds a name field and a format
 * popup in group boxes, plus Cancel and OK buttons, each bound to its model control through the
 * control binders. The window follows the model: its title, visibility and position are taken from
 * `dlg.window`, `dlg.left` and `dlg.top` whenever the model's `changed` or `placed` notice fires.
 * Closing the window, Return, Enter and Escape are each routed back into the model inside
 * `dispatch`. A requested position is clamped into the available area of the screen at that point.
 */
#include "pallet/pallet_view.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/dispatch.h"
#include "app/main_window.h"
#include "app/pallet_w.h"

#include "common/control_binders.h"
#include "common/window_keeper.h"

namespace orvel {

namespace {

/// The dialog window: resizable, with close and minimise buttons but no maximise button. Closing it
/// from the desktop is the same as "Cancel".
class pallet_window_widget : public QWidget {
public:
    // With `CustomizeWindowHint`, only the listed title-bar buttons appear, which leaves out
    // maximise.
    pallet_window_widget(pallet_w& dlg, platform& plat, QWidget* parent)
        : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
          dlg_(dlg), plat_(plat) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // The close is refused, and the window hides only when the model's visibility changes in
        // `apply`.
        event->ignore();
        dispatch(plat_, [this] { dlg_.close(); });
    }

private:
    pallet_w& dlg_;
    platform& plat_;
};

} // namespace

void install_pallet_view(main_window& model, QWidget* main_widget) {
    pallet_w& dlg = model.pallet_window();
    platform& plat = model.plat();

    // The window is top-level through `Qt::Window`, but as a child of `main_widget` it is deleted
    // along with it.
    auto* window = new pallet_window_widget(dlg, plat, main_widget);
    window->setObjectName(QStringLiteral("pallet_w"));
    window->resize(pallet_w::width, pallet_w::height);
    keep_inside_screen(window);

    auto* name_box = new QGroupBox(window);
    name_box->setObjectName(QStringLiteral("GroupBox1"));
    bind_group_box(name_box, dlg.GroupBox1);
    auto* name = new QLineEdit(name_box);
    name->setObjectName(QStringLiteral("palletname"));
    bind_text_field(name, dlg.palletname, plat);
    (new QVBoxLayout(name_box))->addWidget(name);

    auto* format_box = new QGroupBox(window);
    format_box->setObjectName(QStringLiteral("GroupBox2"));
    bind_group_box(format_box, dlg.GroupBox2);
    auto* format = new QComboBox(format_box);
    format->setObjectName(QStringLiteral("palletfmt"));
    bind_popup_menu(format, dlg.palletfmt, plat);
    (new QVBoxLayout(format_box))->addWidget(format);

    // Neither button is the window's default or cancel button.
    auto* cancel = new QPushButton(window);
    cancel->setObjectName(QStringLiteral("kcancel"));
    cancel->setAutoDefault(false);
    bind_button(cancel, dlg.kcancel, plat);
    auto* ok = new QPushButton(window);
    ok->setObjectName(QStringLiteral("kok"));
    ok->setAutoDefault(false);
    bind_button(ok, dlg.kok, plat);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(name_box);
    layout->addWidget(format_box);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Return is "OK" and Escape "Cancel", as in any dialog.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Each shortcut belongs to this window, so it fires only while the window is active, and
        // it pushes OK on the model.
        auto* accept = new QShortcut(QKeySequence(key), window);
        QObject::connect(accept, &QShortcut::activated, window,
                         [&dlg, &plat] { dispatch(plat, [&dlg] { dlg.kok.push(); }); });
    }
    auto* reject = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(reject, &QShortcut::activated, window,
                     [&dlg, &plat] { dispatch(plat, [&dlg] { dlg.kcancel.push(); }); });

    // The model's notices can outlive the window; the guard makes any later notice do nothing.
    QPointer<QWidget> guard(window);
    // The dialog opens at the mouse, but never hangs off the screen it opens on.
    auto move_on_screen = [](QWidget* w, int left, int top) {
        QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
        // If no screen lies under the point, the primary screen is used; with no screen at all,
        // the point is used unclamped.
        if (!screen) screen = QGuiApplication::primaryScreen();
        QPoint at(left, top);
        if (screen) {
            const QRect room = screen->availableGeometry();
            // The larger of the frame and client sizes is used, so a window whose frame is not yet
            // known still fits.
            const QSize size = w->frameGeometry().size().expandedTo(w->size());
            // For example, with a screen from 0 to 1919 and a 400-wide window, a left of 1800
            // becomes 1520. If the window is wider than the screen, `std::max` keeps the upper
            // bound at the left edge, so x becomes 0 instead of `std::clamp` getting an inverted
            // range.
            at.setX(std::clamp(left, room.left(), std::max(room.left(), room.right() - size.width() + 1)));
            at.setY(std::clamp(top, room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
        }
        w->move(at);
    };
    auto place = [guard, &dlg, move_on_screen] {
        if (guard) move_on_screen(guard, dlg.left, dlg.top);
    };
    // `placed` moves the window without changing its visibility.
    dlg.placed.connect(place);
    QPointer<QLineEdit> name_guard(name);
    auto apply = [guard, name_guard, &dlg, move_on_screen] {
        if (!guard) return;
        guard->setWindowTitle(QString::fromStdString(dlg.window.title()));
        // The title is refreshed on every notice. Moving, raising and focusing happen only when
        // the window goes from hidden to visible, not on every `changed` notice.
        if (guard->isVisible() == dlg.window.visible()) return;
        guard->setVisible(dlg.window.visible());
        if (dlg.window.visible()) {
            move_on_screen(guard, dlg.left, dlg.top);
            guard->raise();
            guard->activateWindow();
            // The name is what the dialog asks for first.
            if (name_guard) name_guard->setFocus(Qt::OtherFocusReason);
        }
    };
    dlg.window.changed.connect(apply);
    // Applied once so that the window starts out matching the model's current state.
    apply();
}

} // namespace orvel
