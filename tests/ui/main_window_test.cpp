// The main window view over its model, offscreen: tabs, page tables, clicks, edits and keys.
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "pages/lbnotes.h"
#include "pages/zor_lb.h"
#include "app/main_window.h"

#include "main_window/main_window_view.h"
#include "main_window/page_table_model.h"
#include "main_window/page_table_view.h"
#include "main_window/row_tints.h"

#include "view_test_support.h"

using namespace orvel;

// Qt Test runs each private slot below as one test, calling init before it and cleanup after it,
// so every test gets a newly opened window; the fixture supplies view_, model_, plat_ and helpers
// such as click_cell.
class MainWindowViewTest : public QObject, private testing::main_window_fixture {
    Q_OBJECT

private slots:
    // Opens the window through the fixture with an empty first argument and {2, 5, 9}; if opening
    // returns false, QVERIFY fails the test before it runs.
    void init();
    // Closing after each test keeps one test's model and widget state from reaching the next.
    void cleanup();
    void titleAndControlsFollowTheModel();
    void locationGroupsHoldTheirControlsAtTheSamePlaces();
    void walksTheFifteenTabs();
    void checkBoxCellsToggleAfterTheClickRule();
    void editableCellsEditInPlaceAndEndTheEdit();
    void spaceClearsTheSelectedRowAndHeadingsNeverSort();
    void adapterIsAConsistentItemModel();
    void writeToOrvelShowsTheDeviceLinkWindow();
    void findingsAreTintedWithTheirTextAsTip();
    void errorListLinesShowWholeAndGoToTheirRow();
};

void MainWindowViewTest::init() {
    QVERIFY(open_main_window({}, {2, 5, 9}));
}

void MainWindowViewTest::cleanup() {
    close_main_window();
}

// Checks that the binding works both ways: model setters move the widgets, and typing or clicking
// in the widgets changes the model.
void MainWindowViewTest::titleAndControlsFollowTheModel() {
    // The "[*]" placeholder is where Qt puts the window-modified marker; windowTitle returns the
    // title with the placeholder as it was set.
    QCOMPARE(view_->windowTitle(), QStringLiteral("Orvel Tavix  2.5[*]"));
    QCOMPARE(view_->size(), QSize(1337, 618));
    QVERIFY(!(view_->windowFlags() & Qt::WindowMaximizeButtonHint));

    auto* out_group = view_->findChild<QGroupBox*>(QStringLiteral("GBout"));
    auto* in_group = view_->findChild<QGroupBox*>(QStringLiteral("GBin"));
    QVERIFY(out_group && in_group);
    QCOMPARE(out_group->title(), QStringLiteral("Next Ouput Location"));
    QVERIFY(out_group->isVisible());
    QVERIFY(!in_group->isVisible());

    auto* dest = view_->findChild<QComboBox*>(QStringLiteral("out_dest"));
    QVERIFY(dest);
    // At least two destinations are needed, so that selecting index 1 from the model is a real
    // change the combo box has to follow.
    QVERIFY(model_->out_dest.row_count() > 1);
    QCOMPARE(dest->count(), model_->out_dest.row_count());
    model_->out_dest.set_list_index(1);
    QCOMPARE(dest->currentIndex(), 1);
    QCOMPARE(dest->currentText(), QString::fromStdString(model_->out_dest.text()));

    auto* numb = view_->findChild<QLineEdit*>(QStringLiteral("Out_Numb"));
    QVERIFY(numb);
    QCOMPARE(numb->toolTip(), QStringLiteral("Next Channel Number"));
    model_->Out_Numb.set_text("5");
    QCOMPARE(numb->text(), QStringLiteral("5"));
    // The field is cleared before typing, so the model receives exactly "12" and not text added to
    // the earlier "5".
    numb->clear();
    QTest::keyClicks(numb, QStringLiteral("12"));
    QCOMPARE(model_->Out_Numb.text(), std::string("12"));

    // Leaving the field runs its lost-focus handler: an impossible channel is refused there.
    view_->activateWindow();
    // Focus events reach widgets only in the active window, so the test waits for activation;
    // otherwise moving focus below would not run the lost-focus handler.
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    numb->setFocus();
    numb->clear();
    QTest::keyClicks(numb, QStringLiteral("9999"));
    // Typing alone shows no message: the channel is only checked when focus leaves the field.
    QVERIFY(plat_->messages.empty());
    view_->findChild<QLineEdit*>(QStringLiteral("toutname"))->setFocus();
    QCOMPARE(plat_->messages, std::vector<std::string>{"invalid channel"});
    // Besides the single message, the refused value is removed from the field.
    QCOMPARE(numb->text(), QString());

    auto* clear_all = view_->findChild<QPushButton*>(QStringLiteral("kclearall"));
    QVERIFY(clear_all);
    QCOMPARE(clear_all->text(), QStringLiteral("Clear All"));
    QCOMPARE(clear_all->toolTip(), QStringLiteral("Clear All Data"));
    // A row added on the model side appears in the list widget, and the Clear All button then
    // empties it.
    model_->errors.errorlist.add_row("a line");
    auto* errors = view_->findChild<QListWidget*>(QStringLiteral("errorlist"));
    QCOMPARE(errors->count(), 1);
    QTest::mouseClick(clear_all, Qt::LeftButton);
    QCOMPARE(errors->count(), 0);
}

// Each output control and its input counterpart must have the same geometry inside their own group
// box and the same widget class, so the layout does not move when one group replaces the other.
void MainWindowViewTest::locationGroupsHoldTheirControlsAtTheSamePlaces() {
    auto* out_group = view_->findChild<QGroupBox*>(QStringLiteral("GBout"));
    auto* in_group = view_->findChild<QGroupBox*>(QStringLiteral("GBin"));
    QVERIFY(out_group && in_group);
    const struct {
        const char* out;
        const char* in;
    } pairs[] = {{"out_dest", "in_dest"}, {"Out_Numb", "In_Numb"},   {"outinc", "ininc"},
                 {"outdec", "indec"},     {"out_numbo", "in_numbo"}, {"loutname", "linname"},
                 {"toutname", "tinname"}};
    for (const auto& p : pairs) {
        auto* out = out_group->findChild<QWidget*>(QString::fromUtf8(p.out));
        auto* in = in_group->findChild<QWidget*>(QString::fromUtf8(p.in));
        // On failure, QVERIFY2 reports the output name of the pair that is missing.
        QVERIFY2(out && in, p.out);
        QCOMPARE(in->geometry(), out->geometry());
        QCOMPARE(in->metaObject()->className(), out->metaObject()->className());
    }
    // Each side also has one control the other side lacks: kassignall on the output side, cbalt on
    // the input side.
    QVERIFY(out_group->findChild<QPushButton*>(QStringLiteral("kassignall")));
    QVERIFY(in_group->findChild<QCheckBox*>(QStringLiteral("cbalt")));

    // The channel fields step their own side only.
    model_->in_dest.set_list_index(8); // AES, 16 channels
    // Only the input side is driven, and the ininc click steps In_Numb from 3 to 4 in both the
    // model and the line edit.
    model_->In_Numb.set_text("3");
    QTest::mouseClick(in_group->findChild<QPushButton*>(QStringLiteral("ininc")), Qt::LeftButton);
    QCOMPARE(model_->In_Numb.text(), std::string("4"));
    QCOMPARE(in_group->findChild<QLineEdit*>(QStringLiteral("In_Numb"))->text(), QStringLiteral("4"));
}

// Walks the 15 tabs in order, checking for each one the caption, the model's current tab, the
// notes list and the input group's visibility, and for the first 14 that the page table mirrors
// its zor_lb grid.
void MainWindowViewTest::walksTheFifteenTabs() {
    const char* const captions[] = {"Main Out",   "Alt Out", "Mini",    "Cue Out",  "Talk Out",
                                    "Meter's",    "D.Mix",   "Param",   "Main I/P", "Alt I/P",
                                    "I/P Pallet", "Cue In",  "Talk In", "inserts",  "Trims"};
    QTabWidget* tabs = view_->tabs();
    QCOMPARE(tabs->count(), 15);
    auto* notes = view_->findChild<QListWidget*>(QStringLiteral("lbnotes1"));
    auto* in_group = view_->findChild<QGroupBox*>(QStringLiteral("GBin"));
    for (int t = 0; t < 15; ++t) {
        // Choosing a tab in the widget is what moves model_->current_tab(), which is checked next.
        tabs->setCurrentIndex(t);
        QCOMPARE(tabs->tabText(t), QString::fromUtf8(captions[t]));
        QCOMPARE(model_->current_tab(), t);
        QCOMPARE(notes->count(), model_->lbnotes1().row_count());
        QCOMPARE(in_group->isVisible(), model_->GBin.visible());
        // The last tab, index 14, has no page_table_view; its table is the lb_trim view found
        // under the tab's page.
        if (t == 14) {
            QCOMPARE(view_->page_view(t), nullptr);
            // The trim list's table is there once its tab has been chosen.
            auto* trims = tabs->currentWidget()->findChild<QTableView*>(QStringLiteral("lb_trim"));
            QVERIFY(trims);
            QVERIFY(trims->isVisibleTo(tabs));
            QCOMPARE(trims->model()->rowCount(), model_->lb_trim().row_count());
            continue;
        }
        // page_view(t) gives the table of tab t; it has to sit inside that tab's page and be
        // visible relative to the tab widget.
        page_table_view* view = view_->page_view(t);
        QVERIFY(view);
        QVERIFY(tabs->currentWidget()->isAncestorOf(view));
        QVERIFY(view->isVisibleTo(tabs));
        const zor_lb& grid = model_->zorlb(t);
        QAbstractItemModel* m = view->model();
        // The adapter's row count, column count and headings equal the grid's, and cell (0, 0) is
        // spot-checked.
        QCOMPARE(m->rowCount(), grid.row_count());
        QCOMPARE(m->columnCount(), grid.column_count());
        for (int c = 0; c < grid.column_count(); ++c)
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), QString::fromStdString(grid.heading(c)));
        QCOMPARE(m->index(0, 0).data().toString(), QString::fromStdString(grid.cell(0, 0)));
    }
    // The loop ends on Trims, whose notes list is empty.
    QCOMPARE(notes->count(), 0);
    // "Trims" shows none of the groups above the tabs: their room goes to the list.
    // Layouts settle in posted events, late on a slow (sanitized) build: read a
    // height once it has stayed the same for a while.
    const auto settled_height = [tabs] {
        // The loop stops when two reads taken 50 ms apart agree, or after 100 tries (about 5 s);
        // the last read is returned either way.
        int height = -1;
        for (int tries = 0; tries < 100 && height != tabs->height(); ++tries) {
            height = tabs->height();
            QTest::qWait(50);
        }
        return height;
    };
    const int trims_height = settled_height();
    tabs->setCurrentIndex(0);
    const int main_out_height = settled_height();
    // Main Out shows the groups above the tabs, so its tab widget must be more than 100 pixels
    // shorter than on Trims.
    QVERIFY(main_out_height < trims_height - 100);
    tabs->setCurrentIndex(14);
    // Going back to Trims gives the same height again, which shows that the difference comes from
    // the tab and not from later layout drift.
    QCOMPARE(settled_height(), trims_height);
    tabs->setCurrentIndex(0);

    // Widths: bass management off hides the "L.Bass" and "R.Bass" columns; their cells stay.
    page_table_view* main_out = view_->page_view(0);
    // bassm(false) on grid 0 hides view columns 14 and 15, while column 0 keeps its 150-pixel
    // width; bassm(true) shows column 14 again.
    model_->zorlb(0).bassm(false);
    QVERIFY(main_out->isColumnHidden(14) && main_out->isColumnHidden(15));
    QCOMPARE(main_out->horizontalHeader()->sectionSize(0), 150);
    model_->zorlb(0).bassm(true);
    QVERIFY(!main_out->isColumnHidden(14));
    // "*" takes the rest of the width on the "Cue Out" page.
    tabs->setCurrentIndex(3);
    page_table_view* cue = view_->page_view(3);
    const int last = cue->model()->columnCount() - 1;
    QVERIFY(cue->horizontalHeader()->sectionSize(last) > 100);
}

void MainWindowViewTest::checkBoxCellsToggleAfterTheClickRule() {
    // Uses the Main Out grid: row 20 in column l_sur (9) is a check box and starts unchecked.
    zor_lb& grid = model_->zorlb(0);
    page_table_view* view = view_->page_view(0);
    constexpr int l_sur = 9;
    constexpr int r_back = 12;
    QCOMPARE(grid.cell_type_at(20, l_sur), cell_type::check_box);
    QVERIFY(!grid.cell_check(20, l_sur));

    // One click sets the grid's check, the view's CheckStateRole and the grid's selected row
    // together.
    click_cell(view, 20, l_sur);
    QVERIFY(grid.cell_check(20, l_sur));
    QCOMPARE(view->model()->index(20, l_sur).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(grid.selected_row(), 20);

    // The click rule of "Main Out" clears the other surround column before the view toggles.
    click_cell(view, 20, r_back);
    QVERIFY(grid.cell_check(20, r_back));
    QVERIFY(!grid.cell_check(20, l_sur));

    // A second click on the checked r_back cell clears it again.
    click_cell(view, 20, r_back);
    QVERIFY(!grid.cell_check(20, r_back));
}

void MainWindowViewTest::editableCellsEditInPlaceAndEndTheEdit() {
    zor_lb& grid = model_->zorlb(0);
    page_table_view* view = view_->page_view(0);
    // Each case gives the text typed and what the grid holds after Return: "Sub" is kept, while
    // "(odd" leaves the cell empty.
    struct edit_case {
        const char* typed;
        const char* stored;
    };
    const edit_case cases[] = {{"Sub", "Sub"}, {"(odd", ""}};
    for (const auto& c : cases) {
        // Clicking cell (13, 0) opens a line editor that takes the focus, which is how the test
        // finds it.
        click_cell(view, 13, 0);
        QVERIFY(view->editing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Selecting all first makes the typed text replace the earlier content, so the second case
        // does not append to "Sub".
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!view->editing()); // the delegate ends the edit from the event loop
        QCOMPARE(grid.cell(13, 0), std::string(c.stored));
    }

    // A non-editable cell does not open an editor.
    click_cell(view, 13, 2);
    QVERIFY(!view->editing());
}

// On the Cue Out page, row 2 gets text in columns 1 to 3 and is selected from the model; the
// view's selection follows.
void MainWindowViewTest::spaceClearsTheSelectedRowAndHeadingsNeverSort() {
    view_->tabs()->setCurrentIndex(pg_cue_out);
    zor_lb& grid = model_->zorlb(pg_cue_out);
    page_table_view* view = view_->page_view(pg_cue_out);
    for (int c = 1; c <= 3; ++c)
        grid.set_cell(2, c, "x");
    grid.set_selected_row(2);
    // value(0) gives an invalid index with row -1 when nothing is selected, so an empty selection
    // fails the compare instead of reading out of range.
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 2);

    // The view needs the focus for the Space key to reach it; after the key, row 2's cells 1 to 3
    // are empty.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(grid.cell(2, c), std::string());

    const std::string first = grid.cell(0, 0);
    // The click lands 5 pixels into the header section of column 0; neither the grid nor the view
    // may reorder, so cell (0, 0) is unchanged in both.
    const QPoint heading(view->horizontalHeader()->sectionViewportPosition(0) + 5, 5);
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, heading);
    QCOMPARE(grid.cell(0, 0), first);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QString::fromStdString(first));
}

// Builds a pallet grid and its adapter with no window; QAbstractItemModelTester checks the
// adapter's indexes and change signals as the grid changes, and reports any problem as a QtTest
// failure.
void MainWindowViewTest::adapterIsAConsistentItemModel() {
    zor_lb grid(pg_pallet);
    grid.Init();
    page_table_model adapter(grid, *plat_);
    QAbstractItemModelTester tester(&adapter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.set_cell(0, 0, "In 1");
    QCOMPARE(adapter.index(0, 0).data().toString(), QStringLiteral("In 1"));
    // Adding a row and then deleting all rows must keep rowCount equal to the grid's, ending at 0.
    grid.add_row("extra");
    QCOMPARE(adapter.rowCount(), grid.row_count());
    grid.delete_all_rows();
    QCOMPARE(adapter.rowCount(), 0);
}

void MainWindowViewTest::writeToOrvelShowsTheDeviceLinkWindow() {
    // The device-link window "orvel" already exists as a hidden child and is shown only by the
    // Write to Orvel button.
    auto* link = view_->findChild<QWidget*>(QStringLiteral("orvel"));
    QVERIFY(link);
    QVERIFY(!link->isVisible());
    auto* write = view_->findChild<QPushButton*>(QStringLiteral("kwrite"));
    QVERIFY(write);
    QCOMPARE(write->text(), QStringLiteral("Write to Orvel"));
    QTest::mouseClick(write, Qt::LeftButton);
    // Showing happens through the window system, so the test waits until the window is exposed
    // before reading it.
    QVERIFY(QTest::qWaitForWindowExposed(link));
    QCOMPARE(link->windowTitle(), QStringLiteral("Orvel"));
    // The main window's network was never set: the window opens anyway, with an unbound socket.
    auto* log = link->findChild<QListView*>(QStringLiteral("Listbox1"));
    // The newest log row is the last one and holds the failed connection line.
    QVERIFY(log && log->model()->rowCount() > 0);
    QCOMPARE(log->model()->index(log->model()->rowCount() - 1, 0).data().toString(),
             QStringLiteral("UDP1 connection failed!"));
}

void MainWindowViewTest::findingsAreTintedWithTheirTextAsTip() {
    // Loads the sample file; QTRY_COMPARE keeps polling because the error list may fill after
    // Fileload returns.
    QVERIFY(model_->Fileload(ORVEL_TEST_DATA "/orvelctl_small.qzt"));
    auto* errors = view_->findChild<QListWidget*>(QStringLiteral("errorlist"));
    QVERIFY(errors);
    const QString finding =
        QStringLiteral("Main Out row 13 x1: Ref 599 is Madi Coax 7, the row says Madi Coax 8");
    // The clash lines first, the findings after them.
    QTRY_COMPARE(errors->count(), 5);
    QVERIFY(errors->item(0)->text().endsWith(QStringLiteral("Connected to same Output")));
    QCOMPARE(errors->item(4)->text(), finding);

    auto* main_out = view_->page_view(pg_main_out)->model();
    // Index 12 is the zero-based row that the finding text calls "row 13".
    const QModelIndex x1 = main_out->index(12, col_ref);
    QVERIFY(x1.data(page_table_model::finding_role).toBool());
    QVERIFY(!x1.data(page_table_model::clash_role).toBool());
    // The finding tint comes from the application palette and has to differ from the clash tint so
    // the two kinds can be told apart.
    const QColor amber = row_tint_background(row_tint::finding, QGuiApplication::palette());
    QCOMPARE(x1.data(Qt::BackgroundRole).value<QBrush>().color(), amber);
    QVERIFY(amber != row_tint_background(row_tint::clash, QGuiApplication::palette()));
    QCOMPARE(x1.data(Qt::AccessibleDescriptionRole).toString(), finding);
    // The tooltip is the cell's own text "599", a newline, then the finding; the accessible
    // description is the finding alone.
    QCOMPARE(x1.data(Qt::ToolTipRole).toString(), QStringLiteral("599\n") + finding);
    // A clash keeps its red; a page that has no clashes shows findings too.
    QVERIFY(!main_out->index(0, col_ref).data(page_table_model::finding_role).toBool());
    auto* pallet = view_->page_view(pg_pallet)->model();
    QVERIFY(!pallet->index(0, col_pallet_in_ref).data(page_table_model::finding_role).toBool());
    // Naming pallet row 0 "Vocal Group" produces a finding on its in-ref cell, which QTRY_VERIFY
    // waits for.
    model_->zorlb(pg_pallet).set_cell(0, col_pallet_name, "Vocal Group");
    QTRY_VERIFY(pallet->index(0, col_pallet_in_ref).data(page_table_model::finding_role).toBool());

    // Set right, the mark goes.
    QSignalSpy repaints(main_out, &QAbstractItemModel::dataChanged);
    model_->zorlb(pg_main_out).set_cell(12, col_ref, "600");
    QTRY_VERIFY(!repaints.isEmpty());
    QVERIFY(!x1.data(page_table_model::finding_role).toBool());
    QCOMPARE(x1.data(Qt::ToolTipRole).toString(), QStringLiteral("600"));
}

// Every line of the error list shows whole in its column, wrapped; a double click or Return on a line
// brings its page forward with its row selected, for a clash as for a finding.
void MainWindowViewTest::errorListLinesShowWholeAndGoToTheirRow() {
    QVERIFY(model_->Fileload(ORVEL_TEST_DATA "/orvelctl_small.qzt"));
    auto* errors = view_->findChild<QListWidget*>(QStringLiteral("errorlist"));
    QTRY_COMPARE(errors->count(), 5);
    QVERIFY(errors->wordWrap());
    // Each line's rectangle must fit the viewport's width and be at least as tall as its text
    // wrapped to 8 pixels less than that width.
    const int room = errors->viewport()->width();
    for (int i = 0; i < errors->count(); ++i) {
        const QRect item = errors->visualItemRect(errors->item(i));
        const QRect needed = errors->fontMetrics().boundingRect(QRect(0, 0, room - 8, 10000),
                                                                Qt::TextWordWrap, errors->item(i)->text());
        QVERIFY2(item.width() <= room && item.height() >= needed.height(),
                 qPrintable(errors->item(i)->text()));
        // Each line's tooltip repeats its text.
        QCOMPARE(errors->item(i)->toolTip(), errors->item(i)->text());
    }

    struct line_case {
        int line;
        bool by_key;
    };
    for (const auto [line, by_key] : {line_case{4, false}, line_case{0, true}}) {
        // errorlist_place maps a list line to a page and a row, which must be in range.
        const auto place = model_->errors.errorlist_place(line);
        QVERIFY(place.page >= 0 && place.page < page_count && place.row >= 0);
        view_->tabs()->setCurrentIndex(pg_inserts);
        QListWidgetItem* item = errors->item(line);
        if (by_key) {
            errors->setFocus();
            errors->setCurrentItem(item);
            QTest::keyClick(errors, Qt::Key_Return);
        } else {
            errors->scrollToItem(item);
            const QPoint at = errors->visualItemRect(item).center();
            // The single click selects the item before the double click activates it.
            QTest::mouseClick(errors->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(errors->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(view_->tabs()->currentIndex(), place.page);
        QCOMPARE(model_->current_tab(), place.page);
        QCOMPARE(model_->zorlb(place.page).selected_row(), place.row);
        page_table_view* table = view_->page_view(place.page);
        QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), place.row);
        // Either the target table has the focus or no widget has it.
        QVERIFY(table->hasFocus() || !QApplication::focusWidget());
    }
    // The finding is about Main Out's row 13; the clash line begins with the row it was found from.
    QCOMPARE(model_->errors.errorlist_place(4).page, int(pg_main_out));
    QCOMPARE(model_->errors.errorlist_place(4).row, 12);
    const auto clash = model_->errors.errorlist_place(0);
    const zor_lb& clash_page = model_->zorlb(clash.page);
    QVERIFY(errors->item(0)->text().startsWith(
        QString::fromStdString(clash_page.sname + ": " + clash_page.cell(clash.row, col_name))));
}

// QTEST_MAIN supplies main, which creates the QApplication and runs every private slot of the
// class.
QTEST_MAIN(MainWindowViewTest)
#include "main_window_test.moc"
