/*
 * Puts Undo and Redo in the Edit menu and keeps their captions and enabled state in step with the
 * history and with the focused text field. One lambda, follow, refreshes both actions. It runs at
 * once, then on each history change, each time the menu is about to show and each time focus
 * moves. Undo goes first to a focused QLineEdit that has typing to undo, and otherwise to the
 * model through dispatch; Redo always goes to the model. Each step the history opens is committed
 * on the next pass of the event loop.
 */
#include "main_window/history_menu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "base/dispatch.h"
#include "app/main_window.h"

namespace orvel {

namespace {

QLineEdit* focused_field() {
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Doubles each '&' in the step name so the menu shows it as text rather than as a mnemonic:
// "&Undo" with step "Cut & Paste" gives "&Undo Cut && Paste"; an empty step leaves the verb alone.
QString caption(const char* verb, const std::string& step) {
    QString text = QString::fromUtf8(verb);
    if (!step.empty())
        text +=
            QLatin1Char(' ') + QString::fromStdString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace

void add_history_items(QMenu& edit, main_window& model, platform& plat) {
    auto* undo = edit.addAction(QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("edit_undo"));
    undo->setShortcut(QKeySequence::Undo);
    auto* redo = edit.addAction(QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("edit_redo"));
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});

    auto& history = model.history();
    // follow can be called from the history's own signal, so it checks both guards and does
    // nothing once either action has been deleted.
    QPointer<QAction> undo_guard(undo);
    QPointer<QAction> redo_guard(redo);
    auto follow = [&history, undo_guard, redo_guard] {
        if (!undo_guard || !redo_guard) return;
        // A focused field's own typing can be undone from the menu even when the history is empty.
        const auto* field = focused_field();
        const bool field_undo = field && field->isUndoAvailable();
        // While the field can undo, the caption carries no step name, because the next Undo is the
        // field's own and not the history's.
        undo_guard->setText(caption("&Undo", field_undo ? std::string() : history.undo_name()));
        undo_guard->setEnabled(field_undo || history.can_undo());
        redo_guard->setText(caption("&Redo", history.redo_name()));
        redo_guard->setEnabled(history.can_redo());
    };
    follow();
    history.changed.connect(follow);
    QObject::connect(&edit, &QMenu::aboutToShow, undo, follow);
    QObject::connect(qApp, &QApplication::focusChanged, undo, follow);

    // A click or a key on a grid changes cells outside any handler: its step closes once the event
    // has been handled, so one click is one step.
    QPointer<QMenu> menu_guard(&edit);
    history.step_opened.connect([&history, menu_guard] {
        // A zero-delay timer fires only after the current event has been handled; with the menu as
        // context, the commit is dropped if the menu has gone by then.
        if (menu_guard) QTimer::singleShot(0, menu_guard, [&history] { history.commit(); });
    });

    QObject::connect(undo, &QAction::triggered, undo, [&model, &plat] {
        // The field's undo wins over the history's; Redo has no such check and always goes to the
        // model.
        if (auto* field = focused_field(); field && field->isUndoAvailable()) {
            field->undo();
            return;
        }
        dispatch(plat, [&model] { model.undo(); });
    });
    QObject::connect(redo, &QAction::triggered, redo,
                     [&model, &plat] { dispatch(plat, [&model] { model.redo(); }); });
}

} // namespace orvel
