// The editor from the keyboard alone, offscreen: a page assigned top to bottom with Return, a clash
// made and cleared by keys and marked in the grid meanwhile, editing started by F2 or typing, the
// drawn keys pressed with Space, the tab order through the groups, Return elsewhere as a click, and the
// keyboard's cell framed in a selected row.
#include <cstdlib>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "pages/zor_lb.h"
#include "app/main_window.h"
#include "app/popupw.h"

#include "common/qzkey_widget.h"
#include "main_window/main_window_view.h"
#include "main_window/page_table_model.h"
#include "main_window/page_table_view.h"

#include "view_test_support.h"

using namespace orvel;

class KeyboardTest : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageAssignedByKeysAloneWithTheClashMarked();
    void typingOrF2StartsEditingATextCell();
    void returnElsewhereIsAClick();
    void theKeyboardCellIsFramedInTheSelectedRow();
    void drawnKeysTakeFocusAndAnswerSpace();
    void tabRunsThroughTheGroupsInReadingOrder_data();
    void tabRunsThroughTheGroupsInReadingOrder();

private:
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString name_of(const QWidget* w) {
        if (!w) return QStringLiteral("(none)");
        if (qobject_cast<const QTabBar*>(w)) return QStringLiteral("tabs");
        return w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
    }
    /// Tab until `target` has the focus; false after a whole round without it.
    bool tab_to(const QWidget* target);
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(focused(), k, mods); }
    /// Location, Chan No. and Ref of a row as the table shows them.
    static QString assigned(const page_table_view* view, int row);
};

void KeyboardTest::init() {
    QVERIFY(open_main_window({}, {1, 0, 1}));
    view_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
}

void KeyboardTest::cleanup() {
    close_main_window();
}

bool KeyboardTest::tab_to(const QWidget* target) {
    for (int i = 0; i < 60 && focused() != target; ++i)
        key(Qt::Key_Tab);
    return focused() == target;
}

QString KeyboardTest::assigned(const page_table_view* view, int row) {
    QStringList cells;
    for (int c = col_location; c <= col_ref; ++c)
        cells << view->model()->index(row, c).data().toString();
    return cells.join(QLatin1Char(' '));
}

void KeyboardTest::pageAssignedByKeysAloneWithTheClashMarked() {
    page_table_view* main_out = view_->page_view(pg_main_out);
    page_table_view* cue_out = view_->page_view(pg_cue_out);
    auto* dest = view_->findChild<QComboBox*>(QStringLiteral("out_dest"));
    auto* numb = view_->findChild<QLineEdit*>(QStringLiteral("Out_Numb"));
    auto* errors = view_->findChild<QListWidget*>(QStringLiteral("errorlist"));
    QVERIFY(dest && numb && errors);

    // The port by its first letter, then on to the grid: Location, and Return down three rows.
    dest->setFocus();
    QTest::keyClicks(dest, QStringLiteral("AES"));
    QCOMPARE(dest->currentText(), QStringLiteral("AES"));
    QVERIFY(tab_to(main_out));
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    QCOMPARE(main_out->currentIndex().column(), int(col_location));
    const int first = main_out->currentIndex().row();
    QCOMPARE(first, 0);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Return);
    QCOMPARE(assigned(main_out, 0), QStringLiteral("AES 1 513"));
    QCOMPARE(assigned(main_out, 1), QStringLiteral("AES 2 514"));
    QCOMPARE(assigned(main_out, 2), QStringLiteral("AES 3 515"));
    QCOMPARE(assigned(main_out, 3), QStringLiteral("  "));
    QCOMPARE(main_out->currentIndex().row(), 3);
    QCOMPARE(main_out->selectionModel()->selectedRows().value(0).row(), 3);
    QCOMPARE(errors->count(), 0);

    // To "Cue Out" through the tab bar, channel 2 again, and Return on its first row: a clash.
    key(Qt::Key_Backtab);
    QVERIFY(qobject_cast<QTabBar*>(focused()));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    QCOMPARE(view_->tabs()->currentIndex(), int(pg_cue_out));
    QVERIFY(tab_to(numb));
    numb->selectAll();
    QTest::keyClicks(numb, QStringLiteral("2"));
    QVERIFY(tab_to(cue_out));
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    QCOMPARE(cue_out->currentIndex().row(), 0);
    QSignalSpy repaints(main_out->model(), &QAbstractItemModel::dataChanged);
    key(Qt::Key_Return);
    QCOMPARE(assigned(cue_out, 0), QStringLiteral("AES 2 514"));

    const QString cue_name = cue_out->model()->index(0, col_name).data().toString();
    const QModelIndex speaker = main_out->model()->index(1, col_name);
    const QModelIndex cue = cue_out->model()->index(0, col_ref);
    QVERIFY(speaker.data(page_table_model::clash_role).toBool());
    QVERIFY(cue.data(page_table_model::clash_role).toBool());
    QVERIFY(!main_out->model()->index(0, col_name).data(page_table_model::clash_role).toBool());
    QVERIFY(speaker.data(Qt::BackgroundRole).isValid());
    QCOMPARE(speaker.data(Qt::ToolTipRole).toString(),
             QStringLiteral("L.rear\nAlso used by Cue Out row 1 (%1)").arg(cue_name));
    QCOMPARE(cue.data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Also used by Main Out row 2 (L.rear)"));
    // The marks and the error list name the same two rows.
    QCOMPARE(errors->count(), 2);
    QCOMPARE(errors->item(0)->text(),
             QStringLiteral("Main: L.rear and Cue Ouput's-%1 Connected to same Output").arg(cue_name));
    QCOMPARE(errors->item(1)->text(),
             QStringLiteral("Cue Ouput's: %1 and Main-L.rear Connected to same Output").arg(cue_name));
    // Once the keys are done, the other page is told to repaint its marks.
    QTRY_VERIFY(!repaints.isEmpty());

    // Up to the clashing row and Space: cleared, and both marks go.
    key(Qt::Key_Up);
    QCOMPARE(cue_out->currentIndex().row(), 0);
    key(Qt::Key_Space);
    QCOMPARE(assigned(cue_out, 0), QStringLiteral("  "));
    QVERIFY(!speaker.data(page_table_model::clash_role).toBool());
    QVERIFY(!speaker.data(Qt::BackgroundRole).isValid());
    QCOMPARE(speaker.data(Qt::ToolTipRole).toString(), QStringLiteral("L.rear"));
    QVERIFY(!cue.data(page_table_model::clash_role).toBool());
    QCOMPARE(errors->count(), 0);
}

void KeyboardTest::typingOrF2StartsEditingATextCell() {
    zor_lb& grid = model_->zorlb(pg_main_out);
    page_table_view* view = view_->page_view(pg_main_out);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(13, col_name));

    // A typed letter replaces the name; Return ends the edit through the edit rule.
    QTest::keyClick(focused(), 'S');
    QVERIFY(view->editing());
    QTest::keyClicks(focused(), QStringLiteral("ub"));
    key(Qt::Key_Return);
    QTRY_VERIFY(!view->editing());
    QCOMPARE(grid.cell(13, col_name), std::string("Sub"));

    // F2 opens the text as it is; an edit ending in "(" clears the name, as the edit rule says.
    key(Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 14);
    key(Qt::Key_F2);
    QVERIFY(view->editing());
    auto* editor = qobject_cast<QLineEdit*>(focused());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("x3"));
    editor->setText(QStringLiteral("(x3"));
    key(Qt::Key_Return);
    QTRY_VERIFY(!view->editing());
    QCOMPARE(grid.cell(14, col_name), std::string());

    // A cell that takes no text opens nothing, and a letter there moves nothing.
    view->setCurrentIndex(view->model()->index(15, col_chan));
    key(Qt::Key_F2);
    key(Qt::Key_X);
    QVERIFY(!view->editing());
    QCOMPARE(view->currentIndex(), view->model()->index(15, col_chan));
    QCOMPARE(grid.cell(15, col_name), std::string("x4"));
}

void KeyboardTest::returnElsewhereIsAClick() {
    // A downmix gain: the level menu opens, and Return there chooses from it.
    view_->tabs()->setCurrentIndex(pg_param);
    page_table_view* param = view_->page_view(pg_param);
    param->setFocus();
    param->setCurrentIndex(param->model()->index(1, 4));
    key(Qt::Key_Return);
    auto* menu = view_->findChild<QMenu*>(QStringLiteral("popupw"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->title(), QStringLiteral("Assign Level"));
    // Under the cell, not at the resting mouse pointer.
    const QPoint corner =
        param->viewport()->mapToGlobal(param->visualRect(param->currentIndex()).bottomLeft());
    QCOMPARE(model_->popup_window().left, corner.x());
    QCOMPARE(model_->popup_window().top, corner.y());
    menu->hide();
    QTRY_VERIFY(!menu->isVisible());

    // A speaker flag toggles; the row's location is left alone.
    view_->tabs()->setCurrentIndex(pg_main_out);
    page_table_view* main_out = view_->page_view(pg_main_out);
    zor_lb& grid = model_->zorlb(pg_main_out);
    main_out->setFocus();
    main_out->setCurrentIndex(main_out->model()->index(7, col_lsur));
    const bool was = grid.cell_check(7, col_lsur);
    const QString location = assigned(main_out, 7);
    key(Qt::Key_Return);
    QCOMPARE(grid.cell_check(7, col_lsur), !was);
    QCOMPARE(assigned(main_out, 7), location);
    QCOMPARE(main_out->currentIndex(), main_out->model()->index(7, col_lsur));
}

void KeyboardTest::theKeyboardCellIsFramedInTheSelectedRow() {
    page_table_view* view = view_->page_view(pg_main_out);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(2, col_location));
    QVERIFY(view->selectionModel()->isRowSelected(2, {}));
    const QImage image = view->viewport()->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // The same spot near the left edge of the current cell and of its neighbour in the row.
    auto near_left = [&](int col) {
        const QRect r = view->visualRect(view->model()->index(2, col));
        return image.pixelColor(QPoint(r.left() + 1, r.center().y()) * dpr);
    };
    // Plainly visible, not a shade off the selection colour.
    const int contrast = std::abs(near_left(col_location).lightness() - near_left(col_chan).lightness());
    QVERIFY2(contrast >= 80, qPrintable(QString::number(contrast)));
}

void KeyboardTest::drawnKeysTakeFocusAndAnswerSpace() {
    auto* bassm = view_->findChild<qzkey_widget*>(QStringLiteral("kbassm"));
    auto* format = view_->findChild<qzkey_widget*>(QStringLiteral("kformat2"));
    QVERIFY(bassm && format);
    for (qzkey_widget* w : {bassm, format}) {
        QVERIFY(w->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
    }

    bassm->setFocus();
    QVERIFY(!model_->formats.kbassm.lit);
    key(Qt::Key_Space);
    QVERIFY(model_->formats.kbassm.lit);
    key(Qt::Key_Return);
    QVERIFY(!model_->formats.kbassm.lit);

    format->setFocus();
    QTest::keyPress(format, Qt::Key_Space);
    QVERIFY(model_->formats.kformat[2].kdown);
    QVERIFY(!model_->formats.kformat[2].lit); // pressed on the release, as by the mouse
    QTest::keyRelease(format, Qt::Key_Space);
    QVERIFY(model_->formats.kformat[2].lit);
}

void KeyboardTest::tabRunsThroughTheGroupsInReadingOrder_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("order");
    QStringList formats;
    for (int i = 0; i < 12; ++i)
        formats << QStringLiteral("kformat%1").arg(i);
    const QStringList buttons{QStringLiteral("BevelButton2"), QStringLiteral("BevelButton3"),
                              QStringLiteral("BevelButton4"), QStringLiteral("kwrite"),
                              QStringLiteral("kclearall"),    QStringLiteral("kclearpage"),
                              QStringLiteral("kclearentry"),  QStringLiteral("chkclash")};
    const QStringList out{QStringLiteral("out_dest"),  QStringLiteral("Out_Numb"), QStringLiteral("outinc"),
                          QStringLiteral("outdec"),    QStringLiteral("kbassm"),   QStringLiteral("toutname"),
                          QStringLiteral("kassignall")};
    const QStringList in{QStringLiteral("in_dest"), QStringLiteral("In_Numb"), QStringLiteral("ininc"),
                         QStringLiteral("indec"),   QStringLiteral("tinname"), QStringLiteral("cbalt")};
    QTest::newRow("Main Out") << int(pg_main_out) << QStringLiteral("kformat0")
                              << formats + out + buttons +
                                     QStringList{QStringLiteral("tabs"), QStringLiteral("zorlb0"),
                                                 QStringLiteral("errorlist")};
    QTest::newRow("Main I/P") << int(pg_main_in) << QStringLiteral("in_dest")
                              << in + buttons +
                                     QStringList{QStringLiteral("tabs"), QStringLiteral("zorlb8"),
                                                 QStringLiteral("errorlist")};
    // "D.Mix" shows the output group without its name row, "Param" the downmix target.
    QTest::newRow("D.Mix") << int(pg_dmix) << QStringLiteral("out_dest")
                           << out.mid(0, 5) + buttons +
                                  QStringList{QStringLiteral("tabs"), QStringLiteral("zorlb6"),
                                              QStringLiteral("errorlist")};
    QTest::newRow("Param") << int(pg_param) << QStringLiteral("kformat0")
                           << formats + QStringList{QStringLiteral("popdmix")} + buttons +
                                  QStringList{QStringLiteral("tabs"), QStringLiteral("zorlb7"),
                                              QStringLiteral("errorlist")};
}

void KeyboardTest::tabRunsThroughTheGroupsInReadingOrder() {
    QFETCH(int, page);
    QFETCH(QString, first);
    QFETCH(QStringList, order);
    view_->tabs()->setCurrentIndex(page);
    auto* start = view_->findChild<QWidget*>(first);
    QVERIFY(start);
    start->setFocus();
    QStringList seen{name_of(focused())};
    for (int i = 0; i < order.size(); ++i) {
        key(Qt::Key_Tab);
        seen << name_of(focused());
    }
    // A whole round, back to the start.
    QCOMPARE(seen, order + QStringList{first});
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
