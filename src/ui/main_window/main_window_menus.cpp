#include "main_window/main_window_menus.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "base/dispatch.h"
#include "app/main_window.h"

#include "common/theme.h"
#include "main_window/help_menu.h"
#include "main_window/history_menu.h"
#include "main_window/report_actions.h"

namespace orvel {

namespace {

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

// File > Open Recent: filled from the model each time it opens, so it always shows the list as stored.
void add_recent_menu(QMenu& file, main_window& model, platform& plat) {
    QMenu* recent = file.addMenu(QStringLiteral("Open &Recent"));
    recent->setObjectName(QStringLiteral("open_recent"));
    auto fill = [recent, &model, &plat] {
        recent->clear();
        const auto files = model.recent_files();
        int i = 0;
        for (const auto& path : files) {
            const QString shown = QString::fromStdString(path);
            // "&1" .. "&8" pick an entry by its number; a "&" in a path is shown as it is.
            QString text = QStringLiteral("&%1 %2").arg(++i).arg(
                QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
            auto* action = recent->addAction(text);
            action->setToolTip(shown);
            QObject::connect(action, &QAction::triggered, recent,
                             [&model, &plat, path] { dispatch(plat, [&] { model.open_recent(path); }); });
        }
        if (!files.empty()) recent->addSeparator();
        auto* clear = recent->addAction(QStringLiteral("Clear Menu"));
        clear->setEnabled(!files.empty());
        QObject::connect(clear, &QAction::triggered, recent,
                         [&model, &plat] { dispatch(plat, [&] { model.clear_recent(); }); });
    };
    fill();
    QObject::connect(recent, &QMenu::aboutToShow, recent, fill);
    QObject::connect(&file, &QMenu::aboutToShow, recent, fill);
}

} // namespace

void build_main_window_menus(QMainWindow& window, main_window& model, platform& plat) {
    auto handler = [&model, &plat](void (main_window::*h)()) {
        return [&model, &plat, h] { dispatch(plat, [&] { (model.*h)(); }); };
    };

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    // Asks first when there are unsaved changes, as closing the window does.
    add_item(file, "&Quit", QKeySequence(QStringLiteral("Ctrl+Q")),
             [&model, &plat] { dispatch(plat, [&] { model.close(); }); });
    add_item(file, "Open", QKeySequence(QStringLiteral("Ctrl+O")), handler(&main_window::FileOpen));
    add_recent_menu(*file, model, plat);
    add_item(file, "Save", QKeySequence(QStringLiteral("Ctrl+S")), handler(&main_window::FileSave));
    auto* save_as =
        add_item(file, "save As", QKeySequence(QStringLiteral("Ctrl+A")), handler(&main_window::FilesaveAs));
    save_as->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+A")), QKeySequence(QStringLiteral("Ctrl+Shift+S"))});
    file->addSeparator();
    add_report_items(file, &window, model, plat);

    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    add_history_items(*edit, model, plat);
    edit->addSeparator();
    add_item(edit, "Cu&t", QKeySequence::Cut, [] { on_focused_field([](QLineEdit* f) { f->cut(); }); });
    add_item(edit, "&Copy", QKeySequence::Copy, [] { on_focused_field([](QLineEdit* f) { f->copy(); }); });
    add_item(edit, "&Paste", QKeySequence::Paste, [] { on_focused_field([](QLineEdit* f) { f->paste(); }); });
    add_item(edit, "&Delete", QKeySequence(), [] { on_focused_field([](QLineEdit* f) { f->del(); }); });
    edit->addSeparator();
    // Ctrl+A is "save As" at window level; a focused text field still takes Ctrl+A as select-all
    // itself, so the key is only shown here, not bound twice.
    add_item(edit, "Select &All\tCtrl+A", QKeySequence(),
             [] { on_focused_field([](QLineEdit* f) { f->selectAll(); }); });

    QMenu* view = window.menuBar()->addMenu(QStringLiteral("View"));
    add_item(view, "Port Names", QKeySequence(), handler(&main_window::ViewPortNames));
    add_theme_menu(view);

    add_help_menu(window, model);
}

} // namespace orvel
