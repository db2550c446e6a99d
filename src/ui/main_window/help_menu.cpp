/*
 * Builds the main window's Help menu and the windows it opens: a table of keyboard shortcuts, the
 * user guide and an About box. The shortcut list comes from walking the menu bar's menus
 * recursively, turning each item that has keys into a "Menu > Item" path, then appending the fixed
 * keys of the page tables, which no menu carries. The guide is one section of a README built into
 * the resources, shown as Markdown. Each menu action holds a guarded pointer to the window, so a
 * trigger after the window is gone does nothing.
 */
#include "main_window/help_menu.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtGlobal>

#include "base/version.h"

#include "common/qt_platform.h"
#include "common/window_keeper.h"

namespace orvel {

namespace {

/// The keys of the page tables, which act on the table's current cell rather than through a menu.
struct table_key {
    const char* command;
    const char* keys;
};
// These keys have no QAction, so collect() cannot find them; keyboard_shortcuts appends them after
// the menu items.
constexpr table_key page_table_keys[] = {
    {"Page table > Edit the current cell", "F2"},
    {"Page table > Assign the Location cell, then go to the next row", "Return"},
    {"Page table > Clear the selected row", "Space, Backspace"},
    {"Page table > Leave the table", "Tab"},
    {"Error List > Go to the page and row of a line", "Return, double click"},
};

/// A menu item's text without its mnemonic marks, and without a key shown after a tab.
QString plain_text(const QAction* action) {
    // Keeps only what precedes a tab: "&Save\tCtrl+S" becomes "&Save" before the marks are taken
    // out.
    QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    // Drops every & not directly followed by another, which removes the mnemonic marks; in "A &&
    // B" it drops the second & and leaves "A & B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // Undo and Redo name the step they would take; the list names the command.
    if (action->objectName().startsWith(QLatin1String("edit_"))) text = text.section(QLatin1Char(' '), 0, 0);
    return text;
}

/// The keys of an item: its shortcuts, or the key its text shows after a tab (a key the focused field
/// takes itself).
QString keys_of(const QAction* action) {
    QStringList keys;
    for (const QKeySequence& k : action->shortcuts())
        if (!k.isEmpty()) keys << k.toString(QKeySequence::NativeText);
    // The text after the tab is used only when no real shortcut is set, so a key is never listed
    // twice.
    if (keys.isEmpty() && action->text().contains(QLatin1Char('\t')))
        keys << action->text().section(QLatin1Char('\t'), 1);
    return keys.join(QStringLiteral(", "));
}

// Recurses into submenus, growing the path with each menu's plain text. A submenu never makes a
// line of its own, and items without keys are left out.
void collect(const QMenu* menu, const QString& path, std::vector<shortcut_line>& out) {
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (const QMenu* sub = action->menu()) {
            collect(sub, path + QStringLiteral(" > ") + plain_text(action), out);
            continue;
        }
        const QString keys = keys_of(action);
        if (!keys.isEmpty()) out.push_back({path + QStringLiteral(" > ") + plain_text(action), keys});
    }
}

void show_shortcuts(QMainWindow& window) {
    auto* dialog = new QDialog(&window);
    // Each call opens a fresh dialog that is deleted when closed; unlike the guide, several can be
    // open at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("shortcuts_window"));
    dialog->setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    // The rows are read from the menu bar at the moment of opening, so shortcuts changed later
    // show up on the next open.
    const auto lines = keyboard_shortcuts(window);
    auto* table = new QTableWidget(int(lines.size()), 2, dialog);
    table->setObjectName(QStringLiteral("shortcuts"));
    table->setAccessibleName(QStringLiteral("Keyboard Shortcuts"));
    table->setHorizontalHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (int i = 0; i < int(lines.size()); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(lines[std::size_t(i)].command));
        table->setItem(i, 1, new QTableWidgetItem(lines[std::size_t(i)].keys));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog->resize(560, 460);
    keep_inside_screen(dialog);
    dialog->show();
}

void show_user_guide(QMainWindow& window) {
    // One guide window, brought forward when it is open already.
    if (auto* open = window.findChild<QDialog*>(QStringLiteral("user_guide"))) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new QDialog(&window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("user_guide"));
    dialog->setWindowTitle(QStringLiteral("User Guide"));
    auto* text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("user_guide_text"));
    text->setAccessibleName(QStringLiteral("User Guide"));
    // The pictures are built in beside the text; nothing is fetched from anywhere.
    text->setSearchPaths({QStringLiteral(":/guide")});
    // Links are not followed, so clicking one leaves the guide's text in place.
    text->setOpenLinks(false);
    const QString guide = user_guide_text();
    // user_guide_text returns empty both when the resource cannot be read and when its section is
    // absent.
    if (guide.isEmpty())
        text->setPlainText(QStringLiteral("The guide was not built into this program."));
    else
        text->setMarkdown(guide);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(900, 640);
    keep_inside_screen(dialog);
    dialog->show();
}

} // namespace

std::vector<shortcut_line> keyboard_shortcuts(const QMainWindow& window) {
    std::vector<shortcut_line> lines;
    for (const QAction* action : window.menuBar()->actions())
        if (const QMenu* menu = action->menu()) collect(menu, plain_text(action), lines);
    for (const auto& k : page_table_keys)
        lines.push_back({QString::fromUtf8(k.command), QString::fromUtf8(k.keys)});
    return lines;
}

QString user_guide_text() {
    QFile readme(QStringLiteral(":/guide/README.md"));
    // Empty when the built-in resource cannot be opened.
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromUtf8(readme.readAll());
    const QString heading = QStringLiteral("## The first ten minutes");
    const qsizetype start = all.indexOf(heading);
    if (start < 0) return {};
    // The section runs to the next level-two heading. The search starts after the heading itself,
    // and a "###" heading does not end the section, because "\n## " needs a space right after two
    // hashes.
    qsizetype end = all.indexOf(QStringLiteral("\n## "), start + heading.size());
    // Without a following heading, the section runs to the end of the file.
    if (end < 0) end = all.size();
    // The text starts with the heading itself and ends with exactly one newline.
    return all.mid(start, end - start).trimmed() + QLatin1Char('\n');
}

QString about_text() {
    // Shows both the Qt version compiled against and the one loaded at run time, which can differ.
    return QStringLiteral("%1\nVersion %2\nBuilt with Qt %3, running on Qt %4")
        .arg(QString::fromUtf8(program_name), QString::fromStdString(version_text()),
             QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
}

void add_help_menu(QMainWindow& window, main_window&) {
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("help_menu"));
    // The slots are tied to the menu's lifetime by their context object; the guard also stops them
    // acting on a window that is gone.
    QPointer<QMainWindow> guard(&window);
    auto* keys = help->addAction(QStringLiteral("&Keyboard Shortcuts"));
    keys->setObjectName(QStringLiteral("help_shortcuts"));
    QObject::connect(keys, &QAction::triggered, help, [guard] {
        if (guard) show_shortcuts(*guard);
    });
    auto* guide = help->addAction(QStringLiteral("&User Guide"));
    guide->setObjectName(QStringLiteral("help_guide"));
    // The platform's standard help key, such as F1 on most desktops.
    guide->setShortcut(QKeySequence::HelpContents);
    QObject::connect(guide, &QAction::triggered, help, [guard] {
        if (guard) show_user_guide(*guard);
    });
    auto* about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("help_about"));
    QObject::connect(about, &QAction::triggered, help, [guard] {
        if (!guard) return;
        // The box is modal and on the stack: exec blocks until it is closed, and the box is
        // destroyed when the slot returns.
        QMessageBox box(QMessageBox::Information, QStringLiteral("About ") + QString::fromUtf8(program_name),
                        about_text(), QMessageBox::Ok, guard);
        box.setObjectName(QStringLiteral("about_box"));
        // Plain text keeps the program name and versions from being read as rich text.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

} // namespace orvel
