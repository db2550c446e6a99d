/*
 * Builds the main window's File, Edit and View menus. Model commands are wrapped so that each runs
 * as a `main_window` member call inside `dispatch` on the platform. The text editing commands act
 * on whichever `QLineEdit` holds the keyboard focus. The history, report and theme items come from
 * their own builders, placed between these items.
 */
#include "main_window_menus.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "history_menu.h"
#include "base/dispatch.h"
#include "app/main_window.h"
#include "report_actions.h"
#include "theme.h"

namespace orvel {

namespace {

// The callback is moved into the connection, and the menu is the connection's context object, so
// the connection is dropped when the menu is destroyed.
QAction* add_item(QMenu* menu, const char* text, const QKeySequence& keys, std::function<void()> run) {
    auto* action = menu->addAction(QString::fromUtf8(text));
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

// The standard text editing commands act on the text field that has the keyboard focus.
void on_focused_field(const std::function<void(QLineEdit*)>& command) {
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) command(field);
}

} // namespace

void build_main_window_menus(QMainWindow& window, main_window& model, platform& plat) {
    // Turns a pointer to a `main_window` member into a menu callback that calls it on `model`
    // inside `dispatch`. `model` and `plat` are captured by reference, so both must outlive the
    // menus.
    auto handler = [&model, &plat](void (main_window::*h)()) {
        return [&model, &plat, h] { dispatch(plat, [&] { (model.*h)(); }); };
    };

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    add_item(file, "&Quit", QKeySequence(QStringLiteral("Ctrl+Q")), handler(&main_window::close));
    add_item(file, "Open", QKeySequence(QStringLiteral("Ctrl+O")), handler(&main_window::FileOpen));
    add_item(file, "Save", QKeySequence(QStringLiteral("Ctrl+S")), handler(&main_window::FileSave));
    add_item(file, "save As", QKeySequence(QStringLiteral("Ctrl+A")), handler(&main_window::FilesaveAs));
    file->addSeparator();
    // Export Report and Compare With follow the separator, at the end of File.
    add_report_items(file, &window, model, plat);

    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    // Undo and redo history items come first in Edit, before the clipboard commands.
    add_history_items(*edit, model, plat);
    edit->addSeparator();
    add_item(edit, "Cu&t", QKeySequence::Cut, [] { on_focused_field([](QLineEdit* f) { f->cut(); }); });
    add_item(edit, "&Copy", QKeySequence::Copy, [] { on_focused_field([](QLineEdit* f) { f->copy(); }); });
    add_item(edit, "&Paste", QKeySequence::Paste, [] { on_focused_field([](QLineEdit* f) { f->paste(); }); });
    // Delete gets an empty key sequence, so it has no shortcut of its own.
    add_item(edit, "&Delete", QKeySequence(), [] { on_focused_field([](QLineEdit* f) { f->del(); }); });
    edit->addSeparator();
    // Ctrl+A is "save As" at window level; a focused text field still takes Ctrl+A as select-all
    // itself, so the key is only shown here, not bound twice.
    add_item(edit, "Select &All\tCtrl+A", QKeySequence(),
             [] { on_focused_field([](QLineEdit* f) { f->selectAll(); }); });

    QMenu* view = window.menuBar()->addMenu(QStringLiteral("View"));
    add_item(view, "Port Names", QKeySequence(), handler(&main_window::ViewPortNames));
    // The theme menu's items follow Port Names in View.
    add_theme_menu(view);
}

} // namespace orvel
