#pragma once
// The Help menu of the main window: Keyboard Shortcuts (every menu command's keys, read from the menu
// bar's own actions, and the keys of the page tables), User Guide (the README's first ten minutes,
// built into the program and shown in a window of its own) and About (the version and the toolkit's).
#include <vector>

#include <QString>
#include <QStringList>

class QMainWindow;
class QWidget;

namespace orvel {

class main_window;

/// One line of the Keyboard Shortcuts list: where the command is and the keys that run it.
struct shortcut_line {
    QString command;
    QString keys;
};

/// Every command of the window's menu bar that has keys, as "Menu > Item", in menu order, followed by
/// the keys of the page tables.
std::vector<shortcut_line> keyboard_shortcuts(const QMainWindow& window);

/// The README section the User Guide shows, as Markdown; empty when the program was built without it.
QString user_guide_text();

/// The About text: the program's name, its version and the toolkit's version.
QString about_text();

/// Adds the Help menu to the window's menu bar.
void add_help_menu(QMainWindow& window, main_window& model);

} // namespace orvel
