// The Help menu: Keyboard Shortcuts lists every key of the menu bar as the actions themselves have
// it, User Guide shows the README's first ten minutes from inside the program, pictures included, and
// About names the version and the toolkit's.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include "base/version.h"

#include "main_window/help_menu.h"

#include "view_test_support.h"

using namespace orvel;

// Each slot opens a main window through the fixture at (100, 100) and closes it in cleanup.
class help_menu_test : public QObject, private testing::main_window_fixture {
    Q_OBJECT

    QAction* action(const char* name) { return view_->findChild<QAction*>(QString::fromLatin1(name)); }

    /// Every key sequence of every action in the menu bar, menus within menus included.
    static void keys_in(const QMenu* menu, QStringList& out) {
        // Submenus are searched first, then the action's own shortcuts; empty sequences are
        // skipped, and NativeText is the form the listing is compared in.
        for (const QAction* a : menu->actions()) {
            if (a->menu()) keys_in(a->menu(), out);
            for (const QKeySequence& k : a->shortcuts())
                if (!k.isEmpty()) out << k.toString(QKeySequence::NativeText);
        }
    }

private slots:
    void init() { QVERIFY(open_main_window({100, 100}, {1, 0, 1})); }
    void cleanup() { close_main_window(); }

    void shortcutsComeFromTheActions() {
        const auto lines = keyboard_shortcuts(*view_);
        QStringList listed;
        // A line's keys hold several shortcuts joined by ", ", split back here into single
        // sequences.
        for (const auto& l : lines)
            listed << l.keys.split(QStringLiteral(", "));
        QStringList bound;
        for (const QAction* a : view_->menuBar()->actions())
            if (a->menu()) keys_in(a->menu(), bound);
        // At least eight bound keys, so the check below cannot pass on an empty menu bar.
        QVERIFY(bound.size() >= 8);
        for (const QString& k : bound)
            QVERIFY2(listed.contains(k), qPrintable(k));
        // Gives the keys of the line whose command matches, such as "File > Save", or an empty
        // string when none does.
        auto line_of = [&lines](const QString& command) {
            for (const auto& l : lines)
                if (l.command == command) return l.keys;
            return QString();
        };
        // Ctrl+S is written in NativeText, so the expected text follows the platform's own way of
        // writing it.
        QCOMPARE(line_of(QStringLiteral("File > Save")),
                 QKeySequence(QStringLiteral("Ctrl+S")).toString(QKeySequence::NativeText));
        QVERIFY(!line_of(QStringLiteral("Edit > Undo")).isEmpty());
        QVERIFY(!line_of(QStringLiteral("Edit > Select All")).isEmpty());

        action("help_shortcuts")->trigger();
        auto* dialog = view_->findChild<QDialog*>(QStringLiteral("shortcuts_window"));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("shortcuts"));
        // The dialog's table has one row per line, and its first row shows the first line's
        // command.
        QCOMPARE(table->rowCount(), int(lines.size()));
        QCOMPARE(table->item(0, 0)->text(), lines.front().command);
        dialog->close();
    }

    void userGuideIsTheFirstTenMinutes() {
        const QString guide = user_guide_text();
        QVERIFY(guide.startsWith(QStringLiteral("## The first ten minutes")));
        QVERIFY(guide.contains(QStringLiteral("Discover")));
        // The guide starts with its heading at position 0, so any "\n## " would be a second
        // section; none is allowed.
        QVERIFY(!guide.contains(QStringLiteral("\n## ")));
        // Every picture it shows is built in beside it.
        QRegularExpression picture(QStringLiteral("\\]\\(([^)]+\\.png)\\)"));
        int pictures = 0;
        for (const auto& m : picture.globalMatch(guide)) {
            ++pictures;
            QVERIFY2(QFile::exists(QStringLiteral(":/guide/") + m.captured(1)), qPrintable(m.captured(1)));
        }
        QVERIFY(pictures >= 3);

        action("help_guide")->trigger();
        auto* dialog = view_->findChild<QDialog*>(QStringLiteral("user_guide"));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* text = dialog->findChild<QTextBrowser*>(QStringLiteral("user_guide_text"));
        // The browser shows the heading as text, so its plain text starts without "## ".
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("The first ten minutes")));
        // Chosen again, the one window comes forward.
        action("help_guide")->trigger();
        QCOMPARE(view_->findChildren<QDialog*>(QStringLiteral("user_guide")).size(), 1);
        dialog->close();
    }

    void aboutNamesBothVersions() {
        const QString about = about_text();
        // Both the program's version_text() and the toolkit's qVersion() must appear in the About
        // text.
        QVERIFY(about.contains(QString::fromStdString(version_text())));
        QVERIFY(about.contains(QString::fromLatin1(qVersion())));
        QVERIFY(action("help_about"));
    }
};

QTEST_MAIN(help_menu_test)
#include "help_menu_test.moc"
