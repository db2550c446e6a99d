// "Undo" and "Redo" of the Edit menu over the configuration's history, offscreen.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "pages/zor_lb.h"
#include "app/main_window.h"

#include "main_window/main_window_view.h"
#include "main_window/page_table_view.h"

#include "view_test_support.h"

using namespace orvel;

// Each test runs on a fresh main window that init opens and cleanup closes, so history and menu
// state never carry over between tests.
class HistoryMenuTest : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void captionsFollowTheHistory();
    void gridClickIsOneStepUndoneByTheKeys();
    void focusedFieldKeepsItsOwnUndo();

private:
    // Looks the action up by object name; a missing name gives null, which the callers check
    // before use.
    QAction* action(const char* name) { return view_->findChild<QAction*>(QString::fromLatin1(name)); }
};

void HistoryMenuTest::init() {
    QVERIFY(open_main_window({}, {1, 0, 1}));
    view_->activateWindow();
    // The window must be active before any test sends keys, or the key clicks never reach the
    // focused widget.
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
}

void HistoryMenuTest::cleanup() {
    close_main_window();
}

void HistoryMenuTest::captionsFollowTheHistory() {
    auto* undo = action("edit_undo");
    auto* redo = action("edit_redo");
    QVERIFY(undo && redo);
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // The list comparison is order-sensitive, so Ctrl+Shift+Z must stay the first redo shortcut
    // and Ctrl+Y the second.
    QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                     QKeySequence(QStringLiteral("Ctrl+Y"))}));
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // "Clear All" of what start-up laid out changes nothing: give it something to clear.
    model_->zorlb(pg_main_out).set_cell(0, col_name, "Front");
    // Dropping the step that set the name leaves Clear All as the only step, so one undo empties
    // the undo side.
    model_->history().clear();
    model_->kclearall_Action();
    QCOMPARE(undo->text(), QStringLiteral("&Undo Clear All"));
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo Clear All"));
    QVERIFY(redo->isEnabled());
    // Undo ran without the platform being asked any question.
    QVERIFY(plat_->questions.empty());
}

void HistoryMenuTest::gridClickIsOneStepUndoneByTheKeys() {
    auto& main_out = model_->zorlb(pg_main_out);
    model_->out_dest.set_list_index(8); // AES
    auto* table = view_->page_view(pg_main_out);
    click_cell(table, 2, col_location);
    QCOMPARE(main_out.cell(2, col_location), std::string("AES"));
    // The click's step closes once the event has been handled.
    QTRY_COMPARE(action("edit_undo")->text(), QStringLiteral("&Undo Assign Main Out row 3"));
    // The click records exactly one step.
    QCOMPARE(model_->history().undo_count(), std::size_t{1});

    table->setFocus();
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(main_out.cell(2, col_location), std::string());
    // The table's model shows the same empty cell, so the view was refreshed as well as the
    // configuration.
    QCOMPARE(table->model()->index(2, col_location).data().toString(), QString());
    QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(main_out.cell(2, col_location), std::string("AES"));
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is the other redo route, so after it the cell holds AES again.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(main_out.cell(2, col_location), std::string("AES"));
    QCOMPARE(table->model()->index(2, col_location).data().toString(), QStringLiteral("AES"));
}

void HistoryMenuTest::focusedFieldKeepsItsOwnUndo() {
    model_->zorlb(pg_main_out).set_cell(0, col_name, "Front");
    model_->kclearall_Action();
    auto* numb = view_->findChild<QLineEdit*>(QStringLiteral("Out_Numb"));
    QVERIFY(numb);
    numb->setFocus();
    numb->selectAll();
    // The text was selected, so typing replaces it.
    QTest::keyClicks(numb, QStringLiteral("12"));
    QCOMPARE(numb->text(), QStringLiteral("12"));
    QTest::keyClick(numb, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(numb->text() != QStringLiteral("12"));
    // The field took the key: "Clear All" is still there to undo.
    QCOMPARE(model_->history().undo_name(), std::string("Clear All"));
    // No redo step means the history's undo never ran: the field's own undo took Ctrl+Z.
    QCOMPARE(model_->history().redo_count(), std::size_t{0});
}

QTEST_MAIN(HistoryMenuTest)
#include "history_menu_test.moc"
