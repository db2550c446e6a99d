/*
 * Tests the pallet dialog through its widgets and the model behind it. Before each test, `init`
 * opens a fresh host with the pallet view installed and finds the dialog by its object name;
 * `cleanup` closes the host. Each test opens the dialog for a row with `open_for`, types or clicks
 * in it, and then reads that row back from the `pg_pallet` page through `zorlb`. `plat_` stands in
 * for the platform: it sets the mouse position and records the messages shown.
 */
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "app/main_window.h"
#include "app/pallet_w.h"

#include "pallet/pallet_view.h"

#include "view_test_support.h"

using namespace orvel;

class pallet_view_test : public QObject, private testing::window_host_fixture {
    Q_OBJECT

private slots:
    void init() {
        open_host(install_pallet_view);
        // The widget belongs to the host, so the pointer is valid only until `cleanup`.
        window_ = host_->findChild<QWidget*>(QStringLiteral("pallet_w"));
        QVERIFY(window_);
    }
    void cleanup() { close_host(); }

    void openedAtTheMouseAndAssigned() {
        QVERIFY(!window_->isVisible());
        // The dialog opens at this mouse position; the check after opening expects exactly this
        // point.
        plat_->mouse = {321, 254};
        // Row 3 receives the result: the checks after Assign read cells (3, 0) and (3, 6).
        model_->pallet_window().open_for(3);
        // Showing the dialog need not be immediate, so QTRY_VERIFY runs the event loop until the
        // condition holds or it times out.
        QTRY_VERIFY(window_->isVisible());
        QCOMPARE(window_->pos(), QPoint(321, 254));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Add to Pallet"));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));

        auto* fmt = window_->findChild<QComboBox*>(QStringLiteral("palletfmt"));
        auto* name = window_->findChild<QLineEdit*>(QStringLiteral("palletname"));
        auto* ok = window_->findChild<QPushButton*>(QStringLiteral("kok"));
        QVERIFY(fmt && name && ok);
        QTRY_VERIFY(name->hasFocus()); // ready for the name at once
        QCOMPARE(fmt->count(), 14);
        QCOMPARE(fmt->currentText(), QStringLiteral("Stereo"));

        // With the name still empty, Assign is refused: one message is recorded and the dialog
        // stays open.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(plat_->messages, std::vector<std::string>{"Define Input Name"});
        QVERIFY(window_->isVisible());

        QTest::keyClicks(name, QStringLiteral("Film"));
        // Setting the index on the model side shows up in the combo box: index 5 is the "5.1"
        // entry.
        model_->pallet_window().palletfmt.set_list_index(5);
        QCOMPARE(fmt->currentText(), QStringLiteral("5.1"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(!window_->isVisible());
        auto& page = model_->zorlb(pg_pallet);
        QCOMPARE(page.cell(3, 0), std::string("Film"));
        // Column 6 stores the format's list index (5), not its text.
        QCOMPARE(page.cell(3, 6), std::string("5"));
        QCOMPARE(page.cell(8, 2), std::string("Rs"));
    }

    // Closing the window by its frame counts as Cancel: the model's window is hidden too and row 0
    // stays unassigned.
    void closingIsCancel() {
        model_->pallet_window().open_for(0);
        QTRY_VERIFY(window_->isVisible());
        window_->close();
        QTRY_VERIFY(!window_->isVisible());
        QVERIFY(!model_->pallet_window().window.visible());
        QCOMPARE(model_->zorlb(pg_pallet).cell(0, 6), std::string());
    }

    // Return is "Assign" and Escape "Cancel"; a dialog opened at the screen's corner stays on it.
    void keysAndScreenEdges() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // Opening 5 pixels from the bottom-right corner would push the dialog off the screen, so
        // it must be moved to fit.
        plat_->mouse = {room.right() - 5, room.bottom() - 5};
        model_->pallet_window().open_for(0);
        QTRY_VERIFY(window_->isVisible());
        QVERIFY(room.contains(window_->geometry()));

        auto* name = window_->findChild<QLineEdit*>(QStringLiteral("palletname"));
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("Vox"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!window_->isVisible());
        QCOMPARE(model_->zorlb(pg_pallet).cell(0, 0), std::string("Vox"));

        model_->pallet_window().open_for(4);
        QTRY_VERIFY(window_->isVisible());
        QTest::keyClicks(name, QStringLiteral("Gone"));
        QTest::keyClick(name, Qt::Key_Escape);
        QTRY_VERIFY(!window_->isVisible());
        // Escape discards "Gone", so row 4 stays empty.
        QCOMPARE(model_->zorlb(pg_pallet).cell(4, 0), std::string());
    }

private:
    QWidget* window_ = nullptr;
};

QTEST_MAIN(pallet_view_test)
#include "pallet_view_test.moc"
