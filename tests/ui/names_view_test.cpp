/*
 * Tests the module-names window over the main window's model, hosted by window_host_fixture
 * through install_names_view. init repeats the start-up show, Open and hide, then checks that the
 * table has not been built yet; each test shows the window through the model's BevelButton4_Action
 * and waits for it. Clicks and edits in the table change names.lb_names, and Update copies the
 * names into the model's out_dest and in_dest lists and hides the window.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/main_window.h"
#include "app/wm_names.h"

#include "port_map/names_view.h"

#include "view_test_support.h"

using namespace orvel;

// The fixture supplies host_ and model_; one object runs every slot, with init and cleanup around
// each.
class names_view_test : public QObject, private testing::window_host_fixture {
    Q_OBJECT

private slots:
    void init() {
        open_host(install_names_view);
        // Start-up shows and hides the window at once.
        auto& names = model_->names_window();
        names.window.show();
        names.Open();
        names.window.hide();
        // Found by object name under the host, since the window is created by install_names_view
        // and not by the test.
        window_ = host_->findChild<QWidget*>(QStringLiteral("WM_names"));
        QVERIFY(window_);
        // What the window shows is built when it is first shown.
        QVERIFY(!window_->findChild<QTableView*>(QStringLiteral("lb_names")));
    }
    /// The window's table, once the window is shown.
    QTableView* table() const { return window_->findChild<QTableView*>(QStringLiteral("lb_names")); }
    void cleanup() { close_host(); }

    void hiddenAtStartAndShownOnRequest() {
        QCoreApplication::processEvents();
        QVERIFY(!window_->isVisible());
        // Shown from the model's button action; QTRY_VERIFY waits because the view follows through
        // the event loop.
        model_->BevelButton4_Action();
        QTRY_VERIFY(window_->isVisible());
        QTableView* names_table = table();
        QVERIFY(names_table);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Set Module Names"));
        QVERIFY(!(window_->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(names_table->model()->rowCount(), 15);
        QCOMPARE(names_table->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Offset"));
        QCOMPARE(names_table->model()->index(10, 4).data().toString(), QStringLiteral("32"));
        // Labels cut short by the narrow column are shown whole in the tip.
        QCOMPARE(names_table->model()->index(12, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Madi 2/Hotlink1"));
        // A cell whose label fits has no tooltip, so the role gives an invalid QVariant.
        QVERIFY(!names_table->model()->index(0, 1).data(Qt::ToolTipRole).isValid());

        // A close request from the desktop hides it, as "Hide" does.
        window_->close();
        // Closing is turned into a hide through the model, so both the model's flag and the widget
        // end up not visible.
        QTRY_VERIFY(!model_->names_window().window.visible());
        QTRY_VERIFY(!window_->isVisible());
    }

    void clicksEditsAndUpdate() {
        auto& names = model_->names_window();
        model_->BevelButton4_Action();
        QTRY_VERIFY(window_->isVisible());
        QTableView* names_table = table();
        QVERIFY(names_table);

        // Checking row 2's A/D box sets the check in lb_names, and that row's input name reads
        // "Alg I/P".
        const QModelIndex box = names_table->model()->index(2, port_map::col_a2d);
        QTest::mouseClick(names_table->viewport(), Qt::LeftButton, {}, names_table->visualRect(box).center());
        QVERIFY(names.lb_names.cell_check(2, port_map::col_a2d));
        QCOMPARE(box.data(Qt::CheckStateRole).toInt(), static_cast<int>(Qt::Checked));
        QCOMPARE(names_table->model()->index(2, port_map::col_in_name).data().toString(),
                 QStringLiteral("Alg I/P"));

        // The fixed ports have no boxes, and a click there changes nothing.
        const QModelIndex aes = names_table->model()->index(8, port_map::col_a2d);
        QVERIFY(!aes.data(Qt::CheckStateRole).isValid());
        QTest::mouseClick(names_table->viewport(), Qt::LeftButton, {}, names_table->visualRect(aes).center());
        QCOMPARE(names.lb_names.cell(8, port_map::col_channels), std::string("16"));

        // setData on the adapter writes straight into lb_names, while the port column is not
        // editable.
        QVERIFY(names_table->model()->setData(names_table->model()->index(3, port_map::col_out_name),
                                              QStringLiteral("Amps")));
        QCOMPARE(names.lb_names.cell(3, port_map::col_out_name), std::string("Amps"));
        QVERIFY(!(names_table->model()->flags(names_table->model()->index(3, port_map::col_port)) &
                  Qt::ItemIsEditable));

        auto* update = window_->findChild<QPushButton*>(QStringLiteral("BevelButton1"));
        QVERIFY(update);
        QCOMPARE(update->text(), QStringLiteral("Update"));
        // Update hides the window and copies row 3's output name and row 2's input name into the
        // model's destination lists.
        QTest::mouseClick(update, Qt::LeftButton);
        QTRY_VERIFY(!window_->isVisible());
        QCOMPARE(model_->out_dest.row(3), std::string("Amps"));
        QCOMPARE(model_->in_dest.row(2), std::string("Alg I/P"));
    }

private:
    // Not owned: the window belongs to host_ and is looked up again in each init.
    QWidget* window_ = nullptr;
};

QTEST_MAIN(names_view_test)
#include "names_view_test.moc"
