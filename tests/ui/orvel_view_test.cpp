// The device-link window view over the main window's model and recording fakes of the network,
// offscreen: its controls and their names, the page switch, and the buttons reaching the model.
#include <memory>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "link/orvel_window.h"
#include "app/main_window.h"

#include "device_link/lamp_widget.h"
#include "device_link/orvel_view.h"

#include "../core/fake_link.h"
#include "accessible_table.h"

using namespace orvel;
using testing::fake_interfaces;
using testing::fake_platform;
using testing::fake_socket;
using testing::fake_timer;

// One object runs every test function, so the fakes are reused across them; the model, the
// platform and the host view are built again in each init.
class orvel_view_test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test gets a new fake platform, so the recorded messages and answers start empty.
        plat_ = std::make_unique<fake_platform>();
        interfaces_.list = {{"eth0", "192.0.2.10", "192.0.2.255", false}};
        // socket_ outlives the tests, so the sends recorded by the previous test are cleared here.
        socket_.sends.clear();
        model_ = std::make_unique<main_window>(*plat_);
        // Wires the fake socket, timer and interfaces into the model; the last value of the
        // address settings is the password that tpassword shows.
        model_->set_link({socket_, timer_, interfaces_}, {"127.0.0.1", 10004, 0, "5273"});
        host_ = std::make_unique<QWidget>();
        install_orvel_view(*model_, host_.get());
        window_ = host_->findChild<QWidget*>(QStringLiteral("orvel"));
        QVERIFY(window_);
        // The view is installed hidden, and pushing kwrite on the model is what opens it.
        QVERIFY(!window_->isVisible());
        // "Write to Orvel" on the main window opens it.
        model_->kwrite.push();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() {
        // The host and its views go first, then the model, then the platform the model was built
        // on.
        host_.reset();
        model_.reset();
        plat_.reset();
    }

    void windowAndLists() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Orvel"));
        // Opens at width 730 and at orvel_view_height.
        QCOMPARE(window_->size(), QSize(730, orvel_view_height));
        // Resizable: on a smaller screen its contents scroll.
        QVERIFY(window_->maximumSize().height() > orvel_view_height);
        QVERIFY(window_->findChild<QScrollArea*>(QStringLiteral("orvel_scroll")));

        auto* pages = child<QTabWidget>("TabPanel2");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("Tab 0"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Tab 1"));
        auto* commands = child<QTabWidget>("TabPanel3");
        const QStringList captions{QStringLiteral("Program"), QStringLiteral("Save/Recall Setup"),
                                   QStringLiteral("Set Orvel IP / Name"),
                                   QStringLiteral("Set VK24/Tavix 720 Name"),
                                   QStringLiteral("Save/Recall trims")};
        QCOMPARE(commands->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(commands->tabText(i), captions[i]);

        auto* devices = child<QTableView>("lb2");
        // The raw serial (column 6) is data of the model, never a column of the view.
        QCOMPARE(devices->model()->columnCount(), 6);
        const int widths[] = {100, 80, 60, 110, 90, 210};
        const QStringList headings{QStringLiteral("device"),     QStringLiteral("Unit Name"),
                                   QStringLiteral("Format"),     QStringLiteral("IP Address"),
                                   QStringLiteral("Build Date"), QStringLiteral("Serial No.")};
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(devices->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
            QCOMPARE(devices->columnWidth(c), widths[c]);
        }
        QVERIFY(devices->showGrid());

        auto* password = child<QLineEdit>("tpassword");
        QCOMPARE(password->text(), QStringLiteral("5273"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // Both command buttons stay disabled until a unit has been discovered and selected.
        QCOMPARE(child<QPushButton>("ksetzorio")->isEnabled(), false);
        QCOMPARE(child<QPushButton>("BevelButton4")->isEnabled(), false);
        // The log's first line comes from binding the socket.
        QCOMPARE(log_line(0), QStringLiteral("UDP1 connected to 0.0.0.0-0"));
        QCOMPARE(child<QLabel>("lselected")->text(), QString());
    }

    // Data function for accessibleNames: each row gives an object name, the accessible role and
    // the name a screen reader should read.
    void accessibleNames_data() {
        // clang-format off
        testing::accessible_rows({
            {"ksend",        QAccessible::Button,       "Discover"},
            {"ksetzorio",    QAccessible::Button,       "Set ZOR I/O map"},
            {"ksetzorname",  QAccessible::Button,       "Set ZOR I/O Names "},
            {"kpallet",      QAccessible::Button,       "Set ZOR Pallet Names"},
            {"led1",         QAccessible::Indicator,    "Set ZOR I/O map acknowledged"},
            {"led2",         QAccessible::Indicator,    "Set ZOR I/O Names acknowledged"},
            {"led3",         QAccessible::Indicator,    "Set ZOR Pallet Names acknowledged"},
            {"ip1",          QAccessible::EditableText, "IP Address - If Known"},
            {"led_ip",       QAccessible::Indicator,    "Address valid"},
            {"getqzc",       QAccessible::Button,       "Save Orvel setup to file"},
            {"putqzc",       QAccessible::Button,       "Set Orvel setup from file"},
            {"BevelButton3", QAccessible::Button,       "Restart Orvel"},
            {"Label6",       QAccessible::StaticText,   "Save / Recall User Keys, Setup and Calibration "},
            {"Label1",       QAccessible::StaticText,   "Saved IP Addr"},
            {"lastip",       QAccessible::StaticText,   "0.0.0.0"},
            {"kcopy",        QAccessible::Button,       "Copy Saved"},
            {"orvelip",      QAccessible::EditableText, "IP Addr"},
            {"Tunit",        QAccessible::EditableText, "Name"},
            {"tpassword",    QAccessible::EditableText, "Password"},
            {"ksetip",       QAccessible::Button,       "SetIP+Name"},
            {"TextField1",   QAccessible::EditableText, "VK24/Tavix 720 Device Name"},
            {"BevelButton4", QAccessible::Button,       "Set KEL/Tavix Name"},
            {"krecalltrims", QAccessible::Button,       "Recall Trims"},
            {"ksettrims",    QAccessible::Button,       "Set Trims"},
            {"kresettrims",  QAccessible::Button,       "Reset Trims"},
            {"lb2",          QAccessible::Table,        "Devices"},
            {"Listbox1",     QAccessible::List,         "Link log"},
            {"BevelButton1", QAccessible::Button,       "clear"},
            {"BevelButton2", QAccessible::Button,       "Hide"},
            {"net_group",    QAccessible::Grouping,     "Computer Address - Network interface"},
            {"net",          QAccessible::ComboBox,     "Computer Address - Network interface"},
            {"scan",         QAccessible::Button,       "refresh"},
            {"localaddress", QAccessible::StaticText,   "192.0.2.10"},
            {"ip_group",     QAccessible::Grouping,     "IP Address - If Known"},
            {"TextArea1",    QAccessible::EditableText, "Help"},
        });
        // clang-format on
    }
    // Runs once per data row and checks that widget of window_.
    void accessibleNames() { testing::check_accessible_row(window_); }
    void theWindowIsAnnouncedAsAWindow() {
        // The window itself reports the Window role and the name "Orvel".
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window_);
        QCOMPARE(int(a->role()), int(QAccessible::Window));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Orvel"));
    }

    void tabSwitchSetsTheWidth() {
        auto* pages = child<QTabWidget>("TabPanel2");
        // Choosing the second page through the tab bar sets the model's TabPanel2 to 1 and widens
        // the window to 1220 without changing its height; going back gives 732.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        QCOMPARE(model_->link_window().TabPanel2.value(), 1);
        QCOMPARE(window_->width(), 1220);
        QCOMPARE(window_->height(), orvel_view_height);
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
        QCOMPARE(window_->width(), 732);

        // A command tab before any discovery warns, and the tab still changes.
        auto* commands = child<QTabWidget>("TabPanel3");
        // With no unit discovered yet, the third command tab shows one discover_first_text
        // message, yet the tab and the model's value still move to 2.
        QTest::mouseClick(commands->tabBar(), Qt::LeftButton, {}, commands->tabBar()->tabRect(2).center());
        QCOMPARE(plat_->messages, std::vector<std::string>{discover_first_text});
        QCOMPARE(commands->currentIndex(), 2);
        QCOMPARE(model_->link_window().commands.TabPanel3.value(), 2);
    }

    void buttonsReachTheModel() {
        auto& link = model_->link_window();
        const std::string serial = testing::odd_serial();
        click("ksend");
        QCOMPARE(socket_.sends.size(), std::size_t{1});
        QCOMPARE(socket_.sends[0].data, std::string("@QZdev"));
        QCOMPARE(socket_.sends[0].address, std::string("127.0.0.1"));
        auto* log = child<QListView>("Listbox1");
        QTRY_COMPARE(log_line(0), QStringLiteral("All:127.0.0.1:@QZdev"));

        // A fake reply adds one device row; its serial column shows the bytes as unpadded hex
        // separated by spaces.
        socket_.receive(testing::discovery("Orvel", "Build:2024-03-01", "Room A", "6", serial), "127.0.0.1");
        auto* devices = child<QTableView>("lb2");
        QTRY_COMPARE(devices->model()->rowCount(), 1);
        const QStringList row{QStringLiteral("Orvel"),      QStringLiteral("Room A"),
                              QStringLiteral("6"),          QStringLiteral("127.0.0.1"),
                              QStringLiteral("2024-03-01"), QStringLiteral("0 A FF 10 2C 3A 3 4 5 6 ")};
        for (int c = 0; c < row.size(); ++c)
            QCOMPARE(devices->model()->index(0, c).data().toString(), row[c]);
        // The model selects the new row itself, which enables ksetzorio; the label shows the same
        // serial with each part padded to two digits, so "A" becomes "0A".
        QCOMPARE(devices->currentIndex().row(), 0);
        // The line above the command tabs names the unit the commands go to.
        QCOMPARE(child<QLabel>("lselected")->text(),
                 QStringLiteral("Unit: Room A   127.0.0.1   000AFF102C3A03040506"));
        QVERIFY(child<QPushButton>("ksetzorio")->isEnabled());
        // Selecting the new row from the model is no click: the typed address stays as it was.
        QCOMPARE(child<QLineEdit>("ip1")->text(), QString());

        // A click on the row copies it into the fields.
        link.unit.Tunit.set_text("changed");
        QTest::mouseClick(devices->viewport(), Qt::LeftButton, {},
                          devices->visualRect(devices->model()->index(0, 1)).center());
        QCOMPARE(child<QLineEdit>("Tunit")->text(), QStringLiteral("Room A"));
        QCOMPARE(child<QLineEdit>("ip1")->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(lamp("led_ip"), QStringLiteral("green"));
        QCOMPARE(link.unit.serialnumber, std::string("0 A FF 10 2C 3A 3 4 5 6 "));

        // The command buttons send through the model; the lamps follow the acknowledgements.
        socket_.sends.clear();
        // The command goes out as "@QZzorio", the serial, then Orveldata5(); led1 is white until
        // the "*QZzorio" reply turns it green.
        click("ksetzorio");
        QCOMPARE(lamp("led1"), QStringLiteral("white"));
        QCOMPARE(sent_to("127.0.0.1").at(0), "@QZzorio" + serial + model_->Orveldata5());
        socket_.receive("*QZzorio", "127.0.0.1");
        QCOMPARE(lamp("led1"), QStringLiteral("green"));

        // clang-format off
        const struct { const char* button; bool asks; std::string sent; } commands[] = {
            {"getqzc",       false, "@QZgetqzc" + serial},
            {"BevelButton3", true,  "@QZrestart" + serial},
            {"krecalltrims", false, "@QZGettrims" + serial},
            {"ksettrims",    true,  "@QZSettrims" + serial + model_->gettrims()},
            {"kresettrims",  true,  "@QZResettrims" + serial},
        };
        // clang-format on
        for (const auto& c : commands) {
            // Each button starts with no sends and no queued answers; for buttons that ask first,
            // a yes is queued so the fake question lets the send go out.
            socket_.sends.clear();
            plat_->answers.clear();
            if (c.asks) plat_->answers.push_back(true);
            click(c.button);
            QVERIFY2(!socket_.sends.empty(), c.button);
            QCOMPARE(socket_.sends[0].data, c.sent);
        }

        // Typing an address validates it as the user types.
        auto* ip = child<QLineEdit>("ip1");
        // "192.168.1." is incomplete, so the lamp is white; adding "20" turns it green and sets
        // suggestedip.
        ip->clear();
        QTest::keyClicks(ip, QStringLiteral("192.168.1."));
        QCOMPARE(lamp("led_ip"), QStringLiteral("white"));
        QTest::keyClicks(ip, QStringLiteral("20"));
        QCOMPARE(lamp("led_ip"), QStringLiteral("green"));
        QCOMPARE(link.discovery.suggestedip(), std::string("192.168.1.20"));

        // clear empties the log, and Hide hides both the widget and the model's window.
        click("BevelButton1");
        QCOMPARE(log->model()->rowCount(), 0);
        click("BevelButton2");
        QTRY_VERIFY(!window_->isVisible());
        QVERIFY(!link.window.visible());
    }

    void closingThenWriteStartsAfresh() {
        auto& link = model_->link_window();
        // One reply before and one after a discovery leave lb2 on row 0 before the close.
        socket_.receive(testing::discovery("Orvel", "B:1", "Room A", "6", testing::odd_serial()),
                        "127.0.0.1");
        link.discovery.ksend_Action();
        socket_.receive(testing::discovery("Orvel", "B:1", "Room A", "6", testing::odd_serial()),
                        "127.0.0.1");
        QCOMPARE(link.discovery.lb2.list_index(), 0);
        window_->close();
        QTRY_VERIFY(!window_->isVisible());
        QVERIFY(!link.window.visible());
        // Reopening with kwrite starts with an empty list, no selection, format 0 and an empty
        // unit label.
        model_->kwrite.push();
        QTRY_VERIFY(window_->isVisible());
        QCOMPARE(child<QTableView>("lb2")->model()->rowCount(), 0);
        QCOMPARE(link.discovery.lb2.list_index(), -1);
        QCOMPARE(link.discovery.orveldataformat, 0);
        QCOMPARE(child<QLabel>("lselected")->text(), QString());
        // No command goes to the unit picked before the close.
        socket_.sends.clear();
        // Restart sends nothing because no unit is selected any more.
        click("BevelButton3");
        QVERIFY(socket_.sends.empty());
    }

    void theSerialCanBeCopied() {
        auto& link = model_->link_window();
        link.discovery.ksend_Action();
        socket_.receive(testing::discovery("Orvel", "B:1", "Room A", "6", testing::odd_serial()),
                        "127.0.0.1");
        auto* devices = child<QTableView>("lb2");
        QTRY_COMPARE(devices->model()->rowCount(), 1);
        QGuiApplication::clipboard()->clear();
        // The context menu's one entry, chosen by the keyboard once the menu is up.
        QTimer::singleShot(50, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Copy Serial"));
            menu->setActiveAction(menu->actions().at(0));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit devices->customContextMenuRequested(devices->visualRect(devices->model()->index(0, 5)).center());
        // Copy Serial puts the padded, unspaced form of the serial on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("000AFF102C3A03040506"));
    }

    void logLinesCanBeCopiedAndSaved() {
        auto& link = model_->link_window();
        // Clears the log, then inserts each line at row 0, so "third" ends up on top.
        link.transport.BevelButton1_Action();
        for (const char* line : {"first", "second", "third"})
            link.transport.Listbox1.insert_row(0, line);
        auto* log = child<QListView>("Listbox1");
        QTRY_COMPARE(log->model()->rowCount(), 3);
        QCOMPARE(log->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("third"));
        log->selectionModel()->select(log->model()->index(0, 0), QItemSelectionModel::Select);
        log->selectionModel()->select(log->model()->index(2, 0), QItemSelectionModel::Select);
        log->setFocus();
        // Ctrl+C copies the selected rows 0 and 2 in view order, newest first.
        QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("third\nfirst"));

        const QString path = QDir::temp().filePath(
            QStringLiteral("orvel-view-log-%1.log").arg(QCoreApplication::applicationPid()));
        // The fake platform returns this path when the save dialog is asked for.
        plat_->save_answers.push_back(path.toStdString());
        QAction* save = nullptr;
        for (QAction* a : log->actions())
            if (a->text() == QStringLiteral("Save Log...")) save = a;
        QVERIFY(save);
        save->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is written in the reverse of the view's order.
        QCOMPARE(file.readAll(), QByteArray("first\nsecond\nthird\n")); // oldest first
        file.remove();
    }

private:
    QString log_line(int row) {
        return child<QListView>("Listbox1")->model()->index(row, 0).data().toString();
    }
    // qFatal stops the whole run when a widget is missing, so the callers never get a null
    // pointer.
    template <class W> W* child(const char* name) {
        auto* w = window_->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    /// The name a screen reader reads. On Linux a combo box's own name is its current entry, and what
    /// names it is its label: here the group it sits in.
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // A lamp's colour is read as its accessible Value, such as "white" or "green".
    QString lamp(const char* name) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child<lamp_widget>(name));
        return a->text(QAccessible::Value);
    }
    // Payloads sent to one address, in the order they were sent.
    std::vector<std::string> sent_to(const std::string& address) const {
        std::vector<std::string> out;
        for (const auto& s : socket_.sends)
            if (s.address == address) out.push_back(s.data);
        return out;
    }

    // Declared before model_, so the fakes are destroyed after it even when the test object itself
    // is destroyed.
    fake_socket socket_;
    fake_timer timer_;
    fake_interfaces interfaces_;
    std::unique_ptr<fake_platform> plat_;
    std::unique_ptr<main_window> model_;
    std::unique_ptr<QWidget> host_;
    QWidget* window_ = nullptr;
};

QTEST_MAIN(orvel_view_test)
#include "orvel_view_test.moc"
