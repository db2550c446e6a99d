// Assigning router channels by clicking cells of the editor, offscreen: consecutive channels, the
// error list that follows every click, and the assignment pop-up menu.
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "pages/zor_lb.h"
#include "app/main_window.h"
#include "app/popupw.h"

#include "main_window/main_window_view.h"
#include "main_window/page_table_view.h"

#include "view_test_support.h"

using namespace orvel;

// Each slot runs against a fresh main window: init opens one and cleanup closes it, so cells
// assigned in one slot never carry into the next.
class AssignTest : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void consecutiveChannelsAndTheClashLine();
    void levelMenuAssignsTheChosenEntry();
    void escapeClosesTheMenuWithoutAssigning();

private:
    // Shadows the fixture's click_cell and first switches the tab to the given page, so the
    // clicked page view is the current one.
    void click_cell(int page, int row, int col);
    void select_output(const QString& port);
    QMenu* open_level_menu(int row, int col);
};

void AssignTest::init() {
    QVERIFY(open_main_window({120, 140}, {1, 0, 1}));
}

void AssignTest::cleanup() {
    close_main_window();
}

void AssignTest::click_cell(int page, int row, int col) {
    view_->tabs()->setCurrentIndex(page);
    main_window_fixture::click_cell(view_->page_view(page), row, col);
}

void AssignTest::select_output(const QString& port) {
    auto* dest = view_->findChild<QComboBox*>(QStringLiteral("out_dest"));
    QVERIFY(dest);
    // findText gives -1 when no entry has that text, and the check below turns that into a
    // failure.
    const int index = dest->findText(port);
    QVERIFY(index >= 0);
    // As the user picks an entry: the combo box reports it as activated.
    dest->setCurrentIndex(index);
    // setCurrentIndex alone emits only currentIndexChanged, so the activated signal has to be sent
    // here for the window to react.
    emit dest->activated(index);
}

void AssignTest::consecutiveChannelsAndTheClashLine() {
    select_output(QStringLiteral("AES"));
    page_table_view* main_out = view_->page_view(pg_main_out);
    // Three clicks on the location column of rows 0 to 2 of the main output page, with AES chosen
    // as the output.
    for (int row = 0; row < 3; ++row)
        click_cell(pg_main_out, row, col_location);

    // Expected columns 1 to 3 of each row: the port, the channel, and a number that rises with it
    // (513, 514, 515).
    const char* const expected[][3] = {{"AES", "1", "513"}, {"AES", "2", "514"}, {"AES", "3", "515"}};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) {
            // Both the model's cell string and the text the page view's Qt model shows are
            // compared, so a view that misses an update fails here; c + 1 skips column 0.
            QCOMPARE(model_->zorlb(pg_main_out).cell(row, c + 1), std::string(expected[row][c]));
            QCOMPARE(main_out->model()->index(row, c + 1).data().toString(),
                     QString::fromUtf8(expected[row][c]));
        }
    }
    auto* errors = view_->findChild<QListWidget*>(QStringLiteral("errorlist"));
    QVERIFY(errors);
    QCOMPARE(errors->count(), 0);
    // Three different channels clash with nothing: the error list is empty and kerror stays unlit.
    QVERIFY(!model_->errors.kerror.lit);

    // Back to channel 1 of the port, and the same output on the studio loudspeaker.
    auto* dec = view_->findChild<QPushButton*>(QStringLiteral("outdec"));
    QVERIFY(dec);
    // Three presses on outdec must bring out_ref back to 513, the value row 0 of the main output
    // already holds.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(dec, Qt::LeftButton);
    QCOMPARE(model_->out_ref, std::string("513"));
    // Assigning 513 to row 0 of the cue output as well puts two outputs on one channel.
    click_cell(pg_cue_out, 0, col_location);

    QCOMPARE(model_->zorlb(pg_cue_out).cell(0, col_ref), std::string("513"));
    // QTRY_COMPARE waits for the list to fill after the click; the clash is listed once from each
    // side.
    QTRY_COMPARE(errors->count(), 2);
    QCOMPARE(errors->item(0)->text(),
             QStringLiteral("Main: Left and Cue Ouput's-Studio L/S O/P Left Connected to same Output"));
    QCOMPARE(errors->item(1)->text(),
             QStringLiteral("Cue Ouput's: Studio L/S O/P Left and Main-Left Connected to same Output"));
    QVERIFY(model_->errors.kerror.lit);

    // A second click on the assigned row is refused and changes nothing.
    click_cell(pg_cue_out, 0, col_location);
    // plat_->messages records what the program tells the user: exactly this one message, and no
    // further error line.
    QCOMPARE(plat_->messages, std::vector<std::string>{"Assigned, Delete using space bar key to Change"});
    QCOMPARE(errors->count(), 2);
}

// Returns null when no menu named popupw exists, or when it does not become visible before
// qWaitFor's default timeout.
QMenu* AssignTest::open_level_menu(int row, int col) {
    click_cell(pg_param, row, col);
    auto* menu = view_->findChild<QMenu*>(QStringLiteral("popupw"));
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); })) return nullptr;
    return menu;
}

void AssignTest::levelMenuAssignsTheChosenEntry() {
    QMenu* menu = open_level_menu(3, 4);
    QVERIFY(menu);
    // The menu is expected at the same point init passes to open_main_window.
    QCOMPARE(menu->pos(), QPoint(120, 140));
    QCOMPARE(menu->title(), QStringLiteral("Assign Level"));

    QStringList entries;
    QAction* choice = nullptr;
    for (QAction* a : menu->actions()) {
        // Separators are skipped so the count covers only choosable entries: 16, from Clear down
        // to ".0".
        if (a->isSeparator()) continue;
        entries << a->text();
        if (a->text() == QStringLiteral("-5.0")) choice = a;
    }
    QCOMPARE(entries.size(), 16);
    QCOMPARE(entries.first(), QStringLiteral("Clear"));
    QCOMPARE(entries.last(), QStringLiteral(".0"));
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Clear"));
    QVERIFY(choice);

    // A click at the centre of the action's geometry chooses it as a user would, instead of
    // calling trigger().
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(choice).center());
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(model_->zorlb(pg_param).cell(3, 4), std::string("-5.0"));
    QCOMPARE(view_->page_view(pg_param)->model()->index(3, 4).data().toString(), QStringLiteral("-5.0"));
}

void AssignTest::escapeClosesTheMenuWithoutAssigning() {
    QMenu* menu = open_level_menu(2, 5);
    QVERIFY(menu);
    // Moving the highlight before Escape shows that a highlighted but unchosen entry is not
    // assigned.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // The Qt menu and the model's popup_window must both read closed, and the cell stays empty.
    QVERIFY(!model_->popup_window().window.visible());
    QCOMPARE(model_->zorlb(pg_param).cell(2, 5), std::string());
}

QTEST_MAIN(AssignTest)
#include "assign_test.moc"
