// The main window with unsaved changes: its title marks them, closing it asks and Cancel keeps it,
// Ctrl+S saves in place, File > Open Recent lists and opens the recent files, and the port-map window
// takes Ctrl+Z and Ctrl+Y. A recovery copy that cannot be written is said in the status line.
#include <chrono>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include "files/config.h"
#include "files/file_dialogs.h"
#include "files/recent_files.h"
#include "files/setup_file.h"
#include "app/wm_names.h"

#include "../core/file_test_support.h"
#include "view_test_support.h"

using namespace orvel;

// init gives each test a fresh window, with the mouse at (100, 100) and version numbers {1, 0, 1}.
// It also sets up a config and empties the recent-file list, so no test sees what an earlier one
// remembered.
class unsaved_changes_view_test : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(open_main_window({100, 100}, {1, 0, 1}));
        config::initconfig(*plat_, "tavixconfig");
        recent::clear();
        view_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    }
    void cleanup() { close_main_window(); }

    void closingAsksAndCancelKeepsTheWindow() {
        // file() writes the setup from a separate window, so loading it leaves this model
        // unmodified.
        const auto path = file("close.qzt");
        QVERIFY(model_->Fileload(path));
        // "[*]" is Qt's placeholder for the modified mark; it shows only while windowModified is
        // set.
        QCOMPARE(view_->windowTitle(), QStringLiteral("close.qzt[*] - Orvel Tavix  1.0"));
        QVERIFY(!view_->isWindowModified());
        // Pressing a format key counts as an edit, which sets the window's modified mark.
        model_->formats.kformat_action(4);
        QVERIFY(view_->isWindowModified());

        // The queued Cancel answer makes close() return false: the window stays, the question is
        // asked once with the file's name, and nothing quits.
        plat_->save_choices = {save_choice::cancel};
        QVERIFY(!view_->close());
        QVERIFY(view_->isVisible());
        QCOMPARE(plat_->save_questions, std::vector<std::string>{"Save changes to close.qzt?"});
        QCOMPARE(plat_->quits, 0);

        // With Discard queued, the close goes through, and the platform counts exactly one quit.
        plat_->save_choices = {save_choice::discard};
        QVERIFY(view_->close());
        QCOMPARE(plat_->quits, 1);
    }

    void ctrlSSavesInPlace() {
        const auto path = file("place.qzt");
        QVERIFY(model_->Fileload(path));
        model_->formats.kformat_action(6);
        // The file already has a path, so Ctrl+S saves without asking for one, and the file's
        // contents equal setup_text of the current configuration.
        QTest::keyClick(view_.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(plat_->save_requests.empty());
        QVERIFY(!view_->isWindowModified());
        QVERIFY(testing::slurp(path) == files::setup_text(model_->cfg()));
        // Ctrl+Shift+S is "save As", with its dialog.
        QTest::keyClick(view_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(plat_->save_requests.size(), std::size_t{1});
    }

    void openRecentListsOpensAndDropsAFileThatHasGone() {
        const auto a = file("a.qzt", 2);
        const auto b = file("b.qzt", 3);
        const auto gone = file("gone.qzt");
        // The files are remembered in the order gone, a, b. The menu lists them newest first, as
        // b, a, gone, with the mnemonics &1 to &3.
        for (const auto& p : {gone, a, b})
            qzsr::remember_setup_file(p);
        // The file is deleted after it was remembered, so the menu still lists it until it is
        // opened.
        QFile::remove(QString::fromStdString(gone));

        auto* recent = view_->findChild<QMenu*>(QStringLiteral("open_recent"));
        QVERIFY(recent);
        // The menu is filled on aboutToShow. The test emits that signal by hand because it never
        // pops the menu up.
        emit recent->aboutToShow();
        QStringList texts;
        for (auto* act : recent->actions())
            if (!act->isSeparator()) texts << act->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("&1 ") + QString::fromStdString(b),
                                     QStringLiteral("&2 ") + QString::fromStdString(a),
                                     QStringLiteral("&3 ") + QString::fromStdString(gone),
                                     QStringLiteral("Clear Menu")}));
        // Action 1 is a, the second entry. It was written with format 2, so reading back format 2
        // shows that a is the file that was loaded.
        recent->actions().at(1)->trigger();
        QCOMPARE(model_->file(), a);
        QCOMPARE(model_->zorlb(pg_main_out).format, 2);

        // Action 2 is gone. Opening it gives one message and drops it from the list, which leaves
        // a then b, since opening a moved it to the front.
        recent->actions().at(2)->trigger();
        QCOMPARE(plat_->messages.size(), std::size_t{1});
        QCOMPARE(model_->recent_files(), (std::vector<std::string>{a, b}));

        emit recent->aboutToShow();
        // The last action is Clear Menu. After it, the refilled menu holds a single disabled
        // action.
        recent->actions().last()->trigger();
        QVERIFY(model_->recent_files().empty());
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 1);
        QVERIFY(!recent->actions().first()->isEnabled());
    }

    // Looking is no edit: every tab of a loaded file visited, twice, and the file is as loaded, with
    // no modified mark, nothing to undo and no recovery copy, though "Param" and the input pages took
    // their names from "Main Out" on the way.
    void visitingEveryTabLeavesTheFileClean() {
        // A state folder is set so that a recovery copy could be written. The clock reads the
        // local now, so the test moves time forward without waiting.
        plat_->state_dir = QDir(dir_.path()).filePath(QStringLiteral("state")).toStdString();
        auto now = std::chrono::steady_clock::now();
        model_->recovery.clock = [&now] { return now; };
        QVERIFY(model_->Fileload(ORVEL_TEST_DATA "/../../examples/studio-a.qzt"));
        // The commit comes first so that any step left over from loading is counted in the
        // baseline, steps.
        model_->history().commit();
        const auto steps = model_->history().undo_count();
        const auto& main_out = model_->zorlb(pg_main_out);
        // Before the visits, Param's first name differs from Main Out's. Afterwards the two are
        // equal, yet the file must still show no edit.
        QVERIFY(model_->zorlb(pg_param).cell(0, col_name) != main_out.getname(0));
        QVERIFY(!view_->isWindowModified());

        for (int round = 0; round < 2; ++round) {
            for (int t = 0; t < view_->tabs()->count(); ++t) {
                view_->tabs()->setCurrentIndex(t);
                // qWait lets the events queued by the tab switch run before the commit and the
                // checks.
                QTest::qWait(1);
                model_->history().commit();
                const QString where = view_->tabs()->tabText(t);
                QVERIFY2(!model_->modified(), qPrintable(where));
                QVERIFY2(!view_->isWindowModified(), qPrintable(where));
                QVERIFY2(model_->history().undo_count() == steps, qPrintable(where));
            }
        }
        QCOMPARE(model_->zorlb(pg_param).cell(0, col_name), main_out.getname(0));

        // Time moves past both the longest and the quiet interval, so the timer would write a copy
        // if anything were pending. The empty copy shows that nothing counted as a change.
        now += recovery_group::recovery_longest + recovery_group::recovery_quiet;
        model_->recovery.recovery_timer_Action();
        QVERIFY(model_->recovery.recovery_copy().empty());
        // Quitting asks nothing.
        QVERIFY(view_->close());
        QVERIFY(plat_->save_questions.empty());
    }

    void portMapWindowUndoesAndRedoes() {
        auto& names = model_->names_window();
        const std::string before = names.lb_names.cell(0, 3);
        // The edit and its commit make one undo step. Ctrl+Z in the port-map table must restore
        // the old cell, and Ctrl+Y must bring "16" back.
        names.lb_names_Edit(0, 3, "16");
        model_->history().commit();
        QCOMPARE(names.lb_names.cell(0, 3), std::string("16"));
        names.window.show();
        auto* window = view_->findChild<QWidget*>(QStringLiteral("WM_names"));
        QTRY_VERIFY(window && window->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* table = window->findChild<QTableView*>(QStringLiteral("lb_names"));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(names.lb_names.cell(0, 3), before);
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(names.lb_names.cell(0, 3), std::string("16"));
    }

    void statusLineSaysWhenNoRecoveryCopyCanBeWritten() {
        auto* bar = view_->statusBar();
        auto* status = view_->findChild<QLabel*>(QStringLiteral("recovery_status"));
        QVERIFY(status);
        QVERIFY(!bar->isVisible());
        // This platform knows no state folder: no copy can be written.
        auto now = std::chrono::steady_clock::now();
        model_->recovery.clock = [&now] { return now; };
        model_->formats.kformat_action(4);
        // After a single edit, moving past the quiet interval is enough for the timer action to
        // attempt a copy.
        now += recovery_group::recovery_quiet;
        model_->recovery.recovery_timer_Action();
        QVERIFY(bar->isVisible());
        QCOMPARE(status->text().toStdString(),
                 recovery_failed_text("there is no folder for recovery copies"));
        // Nothing left to copy: the status line goes.
        QVERIFY(model_->undo());
        QVERIFY(!bar->isVisible());
        // The clock is restored to the real time because the lambda captures the local now, which
        // goes out of scope when this function returns, while the model lives on until cleanup.
        model_->recovery.clock = [] { return std::chrono::steady_clock::now(); };
    }

private:
    /// A setup file in the test folder, written by a window of its own.
    std::string file(const char* name, int format = 3) {
        // A platform and window of their own keep this write out of the fixture's model and its
        // records. qFatal ends the whole run if the file cannot be written.
        testing::fake_platform p;
        main_window other(p);
        other.formats.kformat_action(format);
        const auto path = QDir(dir_.path()).filePath(QString::fromLatin1(name)).toStdString();
        if (!other.save_setup_file(path)) qFatal("cannot write %s", name);
        return path;
    }
};

QTEST_MAIN(unsaved_changes_view_test)
#include "unsaved_changes_view_test.moc"
