/*
 * Tests the table view that create_trim_view builds over a trim_listbox, with a fake platform and
 * a bare parent widget in place of the main window. The first test checks the model's shape,
 * headers and editable column while QAbstractItemModelTester watches it, then checks that a cell
 * set on the list, or the list reopened, reaches the model as dataChanged or modelReset. The
 * second test shows the window and edits trims by setData, by typing on a row, by F2 and by a
 * click. It reads each result back from the list itself and from its status signal, so each check
 * covers both the view and the list behind it.
 */
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "pages/trim_listbox.h"

#include "main_window/trim_view.h"

#include "../core/fake_platform.h"

using namespace orvel;

namespace {
/// An editor of the table's own is open: it has the keyboard focus in the table's viewport.
bool editing(const QAbstractItemView* table) {
    // A QLineEdit that has the focus but sits somewhere other than this table's viewport does not
    // count, so an editor opened elsewhere cannot pass the test.
    const QWidget* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && editor->parentWidget() == table->viewport();
}
} // namespace

class trim_view_test : public QObject {
    Q_OBJECT

private slots:
    void showsTheListAndFollowsIt() {
        trim_listbox list;
        testing::fake_platform plat;
        QWidget parent;
        // The factory returns a plain widget; the cast yields null unless it is a QTableView,
        // which the next line checks.
        auto* view = qobject_cast<QTableView*>(create_trim_view(list, plat, &parent));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("lb_trim"));
        auto* model = view->model();
        // The tester checks the model's invariants on every later change in this function and
        // reports a broken one as a QtTest failure.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // 24 rows and 2 columns: Name is read-only and Trim Val is editable, as the flag checks
        // below confirm.
        QCOMPARE(model->rowCount(), 24);
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Trim Val"));
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("H/P") + QChar(0x2202));
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // A change made on the list, not through the model, must reach the view as exactly one
        // dataChanged signal.
        list.set_cell(5, 1, "12");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model->index(5, 1).data().toString(), QStringLiteral("12"));

        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // Reopening the list resets the whole model once, and the cell set above reads back empty.
        list.Open();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model->index(5, 1).data().toString(), QString());
    }

    // A click on a trim, F2 or typing on a row edits the row's trim; the list refuses what is no trim.
    void typedTrimsGoThroughTheList() {
        trim_listbox list;
        testing::fake_platform plat;
        QWidget parent;
        // The window is sized and shown so that row 6 is on screen for the mouse click at the end.
        parent.resize(400, 700);
        auto* view = qobject_cast<QTableView*>(create_trim_view(list, plat, &parent));
        view->resize(400, 700);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        std::vector<std::string> said;
        list.status.connect([&](const std::string& text) { said.push_back(text); });
        auto* model = view->model();
        // Three setData calls: the Name column refuses the edit, "255" is refused and leaves the
        // cell empty, and " 08" is stored as "8". Across the three calls the list sends two status
        // texts.
        QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("x"), Qt::EditRole));
        QVERIFY(!model->setData(model->index(2, 1), QStringLiteral("255"), Qt::EditRole));
        QCOMPARE(list.cell(2, 1), std::string());
        QVERIFY(model->setData(model->index(2, 1), QStringLiteral(" 08"), Qt::EditRole));
        QCOMPARE(list.cell(2, 1), std::string("8"));
        QCOMPARE(said.size(), 2u);

        // Typing on the row's name goes into its trim; Return stores it.
        view->setFocus();
        view->setCurrentIndex(model->index(4, 0));
        // A digit typed while the Name column is current opens the trim's editor with that digit.
        // With the '2' typed next, the stored trim is "42", and the current cell moves to column
        // 1.
        QTest::keyClick(view, '4');
        QTRY_VERIFY(editing(view));
        QTest::keyClick(QApplication::focusWidget(), '2');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(list.cell(4, 1), std::string("42"));
        QCOMPARE(view->currentIndex(), model->index(4, 1));

        // F2 opens the trim as it is; a click on a trim opens it too.
        view->setCurrentIndex(model->index(4, 0));
        QTest::keyClick(view, Qt::Key_F2);
        QTRY_VERIFY(editing(view));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("42"));
        // The list refuses "loud": the trim stays "42", and the status text quotes the refused
        // value. The first 17 characters end just after the closing quote and a space.
        editor->setText(QStringLiteral("loud"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editing(view));
        QCOMPARE(list.cell(4, 1), std::string("42"));
        QCOMPARE(said.back().substr(0, 17), std::string("Trim Val \"loud\" r"));

        const QRect cell = view->visualRect(model->index(6, 1));
        // A click on row 6's trim opens its editor; Escape discards the edit, so the cell stays
        // empty.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(editing(view));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(list.cell(6, 1), std::string());
    }
};

QTEST_MAIN(trim_view_test)
#include "trim_view_test.moc"
