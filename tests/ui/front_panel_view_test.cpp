// The front panel on the device-link window's second page, offscreen: the elements at the panel's
// coordinates and their names for assistive technology, a press with its status text, and a right
// click that opens the function menu under the key and assigns the chosen function.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "link/orvel_window.h"
#include "app/main_window.h"

#include "common/qzkey_widget.h"
#include "device_link/orvel_view.h"

#include "../core/fake_link.h"
#include "accessible_table.h"

using namespace orvel;
using testing::fake_interfaces;
using testing::fake_platform;
using testing::fake_socket;
using testing::fake_timer;

// Each slot gets a fresh main_window linked through the fake socket, timer and interfaces, with
// the device-link view installed in a host widget and its second tab shown.
class front_panel_view_test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        key_tables keys;
        keys.fill();
        plat_ = std::make_unique<fake_platform>();
        model_ = std::make_unique<main_window>(*plat_);
        // The key tables are moved into the link, so keys is not used after this call.
        model_->set_link({socket_, timer_, interfaces_}, {"127.0.0.1", 10004, 0, "5273"}, std::move(keys));
        host_ = std::make_unique<QWidget>();
        install_orvel_view(*model_, host_.get());
        window_ = host_->findChild<QWidget*>(QStringLiteral("orvel"));
        QVERIFY(window_);
        // After kwrite.push() the orvel window must become exposed; qWaitForWindowExposed fails
        // init otherwise.
        model_->kwrite.push();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        auto* pages = child<QTabWidget>("TabPanel2");
        // The second tab is chosen by clicking its tab rectangle as a user would; ukey0 turning
        // visible shows that page is up.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        QTRY_VERIFY(child<QWidget>("ukey0")->isVisible());
    }
    void cleanup() {
        // Reverse of creation: the view widgets go before the model they show, and the model
        // before the platform it was built on.
        host_.reset();
        model_.reset();
        plat_.reset();
    }

    void elementsSitAtThePanelsWindowCoordinates() {
        // Every element keeps its place relative to the panel rectangle.
        const QPoint panel = at("Rectangle1");
        // The table's positions are window coordinates with the panel's corner at (19, 27), so
        // offsets are taken from it; ukey0 at (34, 224) must sit 15 px right of and 197 px below
        // the panel's corner.
        QVERIFY(panel.x() >= 19 && panel.y() >= 27);
        const struct {
            const char* name;
            int left, top, width, height;
        } rows[] = {
            {"ukey0", 34, 224, 100, 45}, {"ukey13", 264, 592, 100, 45}, {"ukey15", 495, 693, 100, 45},
            {"kdim", 495, 501, 100, 45}, {"ind1_5", 153, 152, 100, 40}, {"Oval2", 239, 539, 150, 150},
            {"kbank", 34, 744, 80, 20},  {"Lkbd", 495, 746, 100, 20},   {"qzmeters1", 619, 27, 94, 750}};
        for (const auto& r : rows) {
            auto* w = child<QWidget>(r.name);
            QCOMPARE(at(r.name) - panel, QPoint(r.left - 19, r.top - 27));
            // qzmeters1 is the one row whose width is only a minimum.
            if (std::string_view(r.name) == "qzmeters1") {
                // The meter bridge takes the rest of the page's width, never less than its own.
                QVERIFY(w->width() >= r.width);
                QCOMPARE(w->height(), r.height);
                // geometry().right() is the last pixel column, so adding 1 gives the right edge,
                // which must stop 2 px short of the parent's width.
                QCOMPARE(w->geometry().right() + 1, w->parentWidget()->width() - 2);
                continue;
            }
            QCOMPARE(w->size(), QSize(r.width, r.height));
        }
        // The whole panel fits the window.
        QVERIFY(window_->mapFromGlobal(child<QWidget>("Rectangle1")->mapToGlobal(QPoint(0, 750))).y() <=
                window_->height());
    }

    // One row per control: check_accessible_row finds it by object name in window_ and compares
    // its role and announced name.
    void accessibleNames_data() {
        // clang-format off
        testing::accessible_rows({
            {"ukey0",      QAccessible::Button,     "U.Bank"},
            {"ukey13",     QAccessible::Button,     "Mute"},
            {"kdim",       QAccessible::Button,     "Dim"},
            {"kin2",       QAccessible::Button,     "Caption"},
            {"kbank",      QAccessible::Button,     "bank"},
            {"Lkbd",       QAccessible::StaticText, "Last key event"},
            {"lspl_value", QAccessible::StaticText, "80"},
            {"lspl_unit",  QAccessible::StaticText, "SPL"},
            {"Rectangle1", QAccessible::Graphic,    "Panel"},
            {"Oval1",      QAccessible::Graphic,    "Knob"},
            {"qzmeters1",  QAccessible::Chart,      "Meters"},
        });
        // clang-format on
    }
    void accessibleNames() { testing::check_accessible_row(window_); }

    void pressShowsTheEventAndLightsTheKey() {
        // ukey3 reports itself as key 5 in the status text, on press and on release.
        auto* key = child<qzkey_widget>("ukey3");
        QTest::mousePress(key, Qt::LeftButton);
        QCOMPARE(child<QLabel>("Lkbd")->text(), QStringLiteral("UKey Dwn 5"));
        // While the key is held, its accessible state reads checked.
        QVERIFY(QAccessible::queryAccessibleInterface(key)->state().checked);
        QTest::mouseRelease(key, Qt::LeftButton);
        QCOMPARE(child<QLabel>("Lkbd")->text(), QStringLiteral("UKey Up 5"));

        QTest::mouseClick(child<QPushButton>("kbank"), Qt::LeftButton);
        // Clicking kbank sets the bank flag of key 0 in the model.
        QVERIFY(model_->link_window().panel.ukey(0).bank);
    }

    void rightClickAssignsAFunction() {
        auto& link = model_->link_window();
        auto* key = child<qzkey_widget>("ukey12");
        // Only a press: the menu must open without a release.
        QTest::mousePress(key, Qt::RightButton);
        auto* menu = child<QMenu>("pu");
        QTRY_VERIFY(menu->isVisible());
        const auto actions = menu->actions();
        // ukey12's menu has eight actions; the second, "Cues Pg", is checked and highlighted when
        // it opens.
        QCOMPARE(actions.size(), 8);
        QCOMPARE(actions[1]->text(), QStringLiteral("Cues Pg"));
        QVERIFY(actions[1]->isChecked());
        QCOMPARE(menu->activeAction(), actions[1]);
        // At the key's left edge, under the key unless the screen's bottom pushes it up.
        QCOMPARE(menu->pos().x(), key->mapToGlobal(QPoint(0, 0)).x());
        QVERIFY(menu->pos().y() <= key->mapToGlobal(QPoint(0, key->height())).y());
        // 592 + 45 = 637 is the bottom of a key 45 px high whose top is at 592, the row ukey13
        // sits on in the position table.
        QCOMPARE(link.panel.pu_top(), 592 + 45);
        QVERIFY(!link.panel.ukey(12).lit);
        QVERIFY(!link.panel.ukey(12).kdown); // the menu took the release; the key's ring is back
        // Unlike a left press, the right press writes nothing to the status label.
        QCOMPARE(child<QLabel>("Lkbd")->text(), QString());

        // trigger() chooses the last action without going through mouse geometry.
        actions[7]->trigger();
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(!link.panel.pu.visible());
        QCOMPARE(link.panel.ukey(12).caption, std::string("Sel. Page"));
        QCOMPARE(QAccessible::queryAccessibleInterface(key)->text(QAccessible::Name),
                 QStringLiteral("Sel. Page"));
        // With its new function the key reports "Pkey" events and the number 7 instead of "UKey"
        // and 5.
        QTest::mousePress(key, Qt::LeftButton);
        QCOMPARE(child<QLabel>("Lkbd")->text(), QStringLiteral("Pkey down 7"));
        QTest::mouseRelease(key, Qt::LeftButton);
        QCOMPARE(child<QLabel>("Lkbd")->text(), QStringLiteral(" PKey up 7"));
    }

    void dismissedMenuLeavesTheKey() {
        auto& link = model_->link_window();
        // ukey13's menu has nine actions, one more than ukey12's.
        QTest::mouseClick(child<qzkey_widget>("ukey13"), Qt::RightButton);
        auto* menu = child<QMenu>("pu");
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 9);
        // Hidden without a choice: the model's pu must follow to not visible, and the key's Tag
        // stays 0.
        menu->hide();
        QTRY_VERIFY(!link.panel.pu.visible());
        QCOMPARE(link.panel.ukey(13).Tag, 0);
    }

private:
    // qFatal ends the whole run on a missing name, since callers use the result at once.
    template <class W> W* child(const char* name) {
        auto* w = window_->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    // Top-left corner of the named widget in window_ coordinates, through any parents between
    // them.
    QPoint at(const char* name) { return child<QWidget>(name)->mapTo(window_, QPoint(0, 0)); }

    // Declared before model_, so they are destroyed after it; cleanup does not reset them, and
    // each init passes them to set_link again.
    fake_socket socket_;
    fake_timer timer_;
    fake_interfaces interfaces_;
    std::unique_ptr<fake_platform> plat_;
    std::unique_ptr<main_window> model_;
    std::unique_ptr<QWidget> host_;
    QWidget* window_ = nullptr;
};

QTEST_MAIN(front_panel_view_test)
#include "front_panel_view_test.moc"
