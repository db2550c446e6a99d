// The main window's controls reach their handlers: the format keys, "Bass M.", the downmix target, the
// "Alt" box, and "load File"/"Save File"/"save As" through the menus, with the dialogs answered by the
// recording platform. And the page grids never jump to a row by letter.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "files/file_dialogs.h"

#include "common/qt_platform.h"

#include "view_test_support.h"

using namespace orvel;

// init only opens the window; unlike the other view tests, it does not wait for the window to
// become active.
class wiring_test : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(open_main_window({100, 100}, {1, 0, 1})); }
    void cleanup() { close_main_window(); }

    void formatKeysAndBassManagement() {
        // Each click lands at (5, 5) inside the named widget. key() ends the run if no widget by
        // that name exists.
        QTest::mouseClick(key("kformat2"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(model_->zorlb(pg_main_out).format, 2);
        QVERIFY(model_->formats.kformat[2].lit);
        // Format 2 lights its key and sets Main Out row 5's name to "Ls".
        QCOMPARE(model_->zorlb(pg_main_out).cell(5, 0), std::string("Ls"));

        // kbassm toggles: the first click turns bass management on, which makes Alt Out row 10
        // "Lbm", and the second click turns it off again.
        QTest::mouseClick(key("kbassm"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(model_->cfg().bassm());
        QCOMPARE(model_->zorlb(pg_alt_out).cell(10, 0), std::string("Lbm"));
        QTest::mouseClick(key("kbassm"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!model_->cfg().bassm());
    }

    void downmixTargetAndAltBox() {
        auto* tabs = view_->findChild<QTabWidget*>(QStringLiteral("TabPanel1"));
        tabs->setCurrentIndex(pg_param);
        QTest::mouseClick(key("kformat3"), Qt::LeftButton, {}, QPoint(5, 5));
        auto* target = view_->findChild<QComboBox*>(QStringLiteral("popdmix"));
        QVERIFY(target);
        // The test picks whichever of entries 0 and 1 is not current, so the choice is a change
        // whatever the default is.
        const int other = target->currentIndex() == 0 ? 1 : 0;
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_VERIFY(target->view()->isVisible());
        target->view()->setCurrentIndex(target->model()->index(other, 0));
        // The entry is chosen in the popup with Return, as a user would choose it. QTRY waits for
        // the configuration to follow.
        QTest::keyClick(target->view(), Qt::Key_Return);
        QTRY_COMPARE(model_->cfg().dmix_target, other);
        QCOMPARE(model_->formats.popdmix.list_index(), other);

        tabs->setCurrentIndex(pg_main_in);
        // The Alt Out name is set before the box is ticked, so the check can see it copied into
        // Main In's row 0.
        model_->zorlb(pg_alt_out).Putmname("Alt!", 0);
        auto* alt = view_->findChild<QCheckBox*>(QStringLiteral("cbalt"));
        QVERIFY(alt && alt->isVisible());
        QTest::mouseClick(alt, Qt::LeftButton);
        QVERIFY(model_->formats.cbalt.value());
        QCOMPARE(model_->zorlb(pg_main_in).getmname(0), std::string("Alt!"));
    }

    void menusLoadAndSave() {
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("menu"));
        model_->zorlb(pg_meters).set_cell(0, 0, "Saved");
        // The save answer is given without an extension. The saved file gets ".qzt" added, and it
        // becomes the last qzt file recorded.
        plat_->save_answers.push_back(path.toStdString());
        menu_action("Save")->trigger();
        QVERIFY(QFile::exists(path + QStringLiteral(".qzt")));
        QCOMPARE(qzsr::getlastqztfile(), (path + QStringLiteral(".qzt")).toStdString());

        model_->zorlb(pg_meters).set_cell(0, 0, "Changed");
        // Saving As onto the existing file asks one question, which the queued true answers with
        // yes.
        plat_->answers.push_back(true); // replace it
        plat_->save_answers.push_back((path + QStringLiteral(".qzt")).toStdString());
        menu_action("save As")->trigger();
        QCOMPARE(plat_->questions.size(), std::size_t{1});

        model_->zorlb(pg_meters).set_cell(0, 0, "Other");
        // Opening while "Other" is unsaved asks once, and the queued answer discards the change.
        // The file loaded holds "Changed", which save As wrote.
        plat_->open_answers.push_back((path + QStringLiteral(".qzt")).toStdString());
        plat_->save_choices.push_back(save_choice::discard);
        menu_action("Open")->trigger();
        QCOMPARE(plat_->save_questions.size(), std::size_t{1});
        QCOMPARE(model_->zorlb(pg_meters).cell(0, 0), std::string("Changed"));
        QCOMPARE(view_->windowTitle(), QStringLiteral("menu.qzt[*] - Orvel Tavix  1.0"));
    }

    void lettersDoNotMoveTheSelection() {
        auto* grid = view_->findChild<QTableView*>(QStringLiteral("zorlb0"));
        QVERIFY(grid);
        grid->setFocus();
        grid->selectRow(3);
        // The letters typed must not jump the selection to a row whose name starts with them; the
        // current row stays 3.
        QTest::keyClicks(grid, QStringLiteral("RLx"));
        QCOMPARE(grid->currentIndex().row(), 3);
    }

    void fileFilterMatchesAnyLetterCase() {
        // The result is labelled "qztxt", and each letter of the extension is written as a bracket
        // pair so that both cases match.
        const QString filter = file_filter({"t", "format.qzt", "", "qztxt", "qzt"});
        QCOMPARE(filter, QStringLiteral("qztxt (*.[qQ][zZ][tT])"));
        QDir d(dir_.path());
        // The files are created empty. The pattern must match "Room.Qzt" and "a.QZT" but not
        // "c.txt".
        for (const char* name : {"Room.Qzt", "a.QZT", "b.qzt", "c.txt"})
            QFile(d.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        const QStringList listed =
            d.entryList({QStringLiteral("*.[qQ][zZ][tT]")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        QVERIFY(listed.contains(QStringLiteral("Room.Qzt")));
        QVERIFY(listed.contains(QStringLiteral("a.QZT")));
        QVERIFY(!listed.contains(QStringLiteral("c.txt")));
    }

    // The save dialog offers the suggested name as it is, not rewritten by its letter-case filter.
    void saveDialogOffersTheSuggestedName() {
        qt_platform plat;
        QString offered;
        // A zero-delay timer fires once the modal dialog's own event loop is running. It reads the
        // offered name and rejects the dialog, so save_file returns an empty string. If the active
        // modal widget is not a QFileDialog, offered stays empty and the check below fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                offered = name->text();
            dialog->reject();
        });
        const std::string chosen =
            plat.save_file({"t", "studio-a-report.html", dir_.path().toStdString(), "HTML", "html"});
        QCOMPARE(chosen, std::string());
        QCOMPARE(offered, QStringLiteral("studio-a-report.html"));
    }

private:
    QWidget* key(const char* name) {
        auto* w = view_->findChild<QWidget*>(QString::fromLatin1(name));
        if (!w) qFatal("no key %s", name);
        return w;
    }
    QAction* menu_action(const char* text) {
        for (QAction* a : view_->findChildren<QAction*>())
            if (a->text() == QString::fromLatin1(text)) return a;
        // qFatal does not return, so no return statement is needed after the loop.
        qFatal("no menu item %s", text);
    }
};

QTEST_MAIN(wiring_test)
#include "wiring_test.moc"
