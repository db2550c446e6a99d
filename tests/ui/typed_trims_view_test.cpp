// Trims typed in the editor's window: "Trim dB" on a speaker page and "Trim Val" on the Trims tab take
// a click, F2 or typing, refuse what is no trim with a word in the status bar, and each typed trim is
// undone by one Ctrl+Z.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "base/subr.h"
#include "pages/trim_listbox.h"

#include "main_window/page_table_view.h"

#include "view_test_support.h"

using namespace orvel;

namespace {
/// An editor of the table's own is open: it has the keyboard focus in the table's viewport.
bool editing(const QAbstractItemView* table) {
    const QWidget* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && editor->parentWidget() == table->viewport();
}
} // namespace

class TypedTrimsViewTest : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(open_main_window({}, {1, 0, 1}));
        view_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    }
    void cleanup() { close_main_window(); }

    void trimDbIsTypedRefusedAndUndone() {
        zor_lb& grid = model_->zorlb(pg_main_out);
        page_table_view* table = view_->page_view(pg_main_out);
        QLabel* status = this->status();
        QVERIFY(status);
        QCOMPARE(status->accessibleName(), QStringLiteral("Typed value status"));
        // The status bar takes room only while it says something.
        QVERIFY(!view_->statusBar()->isVisible());

        // A click on the cell opens it; Return stores the trim.
        click_cell(table, 1, col_trim);
        QTRY_VERIFY(table->editing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!table->editing());
        QCOMPARE(grid.cell(1, col_trim), std::string("12"));
        QCOMPARE(status->text(), QString());
        QTRY_COMPARE(model_->history().undo_count(), std::size_t{1});

        // Typed on the keyboard's cell: refused, the cell keeps its trim and the status bar says why.
        table->setFocus();
        table->setCurrentIndex(table->model()->index(1, col_trim));
        QTest::keyClick(table, '3');
        QVERIFY(table->editing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!table->editing());
        QCOMPARE(grid.cell(1, col_trim), std::string("12"));
        QCOMPARE(table->model()->index(1, col_trim).data().toString(), QStringLiteral("12"));
        QVERIFY(status->isVisible());
        QVERIFY(status->text().startsWith(QStringLiteral("Trim dB \"300\" refused")));

        // F2: the trim as it is, typed over; one step more, and Ctrl+Z takes the typed trims back one
        // at a time.
        QTest::keyClick(table, Qt::Key_F2);
        QVERIFY(table->editing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("12"));
        editor->setText(QStringLiteral("254"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!table->editing());
        QCOMPARE(grid.cell(1, col_trim), std::string("254"));
        QCOMPARE(status->text(), QString());
        QTRY_COMPARE(model_->history().undo_count(), std::size_t{2});
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.cell(1, col_trim), std::string("12"));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.cell(1, col_trim), std::string());
        QCOMPARE(table->model()->index(1, col_trim).data().toString(), QString());
    }

    void trimValIsTypedOnTheTrimsTab() {
        view_->tabs()->setCurrentIndex(subr::t_trim);
        auto* list = view_->findChild<QTableView*>(QStringLiteral("lb_trim"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        click_cell(list, 3, trim_listbox::trim_column);
        QTRY_VERIFY(editing(list));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!editing(list));
        QCOMPARE(model_->lb_trim().cell(3, trim_listbox::trim_column), std::string());
        QVERIFY(status()->text().startsWith(QStringLiteral("Trim Val \"x\" refused")));

        list->setFocus();
        QTest::keyClick(list, '9');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(model_->lb_trim().cell(3, trim_listbox::trim_column), std::string("9"));
        QCOMPARE(status()->text(), QString());
        QTRY_COMPARE(model_->history().undo_name(), std::string("Edit Trims row 4"));
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(model_->lb_trim().cell(3, trim_listbox::trim_column), std::string());
        QCOMPARE(list->model()->index(3, trim_listbox::trim_column).data().toString(), QString());
    }

private:
    QLabel* status() const { return view_->statusBar()->findChild<QLabel*>(QStringLiteral("statusline")); }
};

QTEST_MAIN(TypedTrimsViewTest)
#include "typed_trims_view_test.moc"
