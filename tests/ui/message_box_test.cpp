// The editor's message boxes: titled with the program's name, an icon of their kind, and their text
// shown as it is, never read as markup (a file or unit name from outside may look like markup).
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "base/controls.h"
#include "link/orvel_window.h"
#include "app/main_window.h"

#include "common/control_binders.h"
#include "common/qt_platform.h"
#include "device_link/orvel_view.h"

using namespace orvel;

class message_box_test : public QObject {
    Q_OBJECT

    /// Shows what `show` opens, checks it, and closes it with `answer`.
    void expect_box(const std::function<void()>& show, QMessageBox::Icon icon,
                    QMessageBox::StandardButton answer) {
        const QString text = QStringLiteral("File not found: <img src=x width=20000 height=20000>");
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = true;
            QCOMPARE(box->windowTitle(), QString::fromUtf8(program_name));
            QCOMPARE(box->icon(), icon);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->text(), text);
            // Plain text keeps the box the size of its words.
            QVERIFY(box->sizeHint().width() < 1000);
            box->button(answer)->click();
        });
        show();
        QVERIFY(seen);
    }

private slots:
    void kinds() {
        qt_platform plat;
        const std::string text = "File not found: <img src=x width=20000 height=20000>";
        struct kind_case {
            message_kind kind;
            QMessageBox::Icon icon;
        };
        for (const auto& c : {kind_case{message_kind::information, QMessageBox::Information},
                              kind_case{message_kind::warning, QMessageBox::Warning},
                              kind_case{message_kind::error, QMessageBox::Critical}}) {
            QCOMPARE(message_icon(c.kind), c.icon);
            expect_box([&] { plat.message(text, c.kind); }, c.icon, QMessageBox::Ok);
        }
        // A message without a kind is a notice; a question asks with the question icon.
        expect_box([&] { plat.message(text); }, QMessageBox::Information, QMessageBox::Ok);
        bool yes = false;
        expect_box([&] { yes = plat.ask(text); }, QMessageBox::Question, QMessageBox::Yes);
        QVERIFY(yes);
    }

    // Every box is titled with the one name, the questions about unsaved changes too.
    void questionsAreTitledWithTheProgramName() {
        qt_platform plat;
        for (const auto& ask :
             std::vector<std::function<void()>>{[&] { plat.ask_save("Save changes to a.qzt?"); },
                                                [&] { plat.ask_recover("Recover a.qzt?"); }}) {
            bool seen = false;
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                seen = true;
                QCOMPARE(box->windowTitle(), QString::fromUtf8(program_name));
                box->reject();
            });
            ask();
            QVERIFY(seen);
        }
    }

    // The device-link window's messages and questions belong to it: parented to it and centred on it,
    // not on the main window, which would otherwise come up over it.
    void linkWindowBoxesBelongToIt() {
        qt_platform plat;
        // The model outlives the views, as in the editor.
        main_window model(plat);
        QWidget main;
        plat.set_parent(&main);
        main.setGeometry(0, 0, 300, 200);
        main.show();
        install_orvel_view(model, &main);
        model.link_window().show();
        auto* link = main.findChild<QWidget*>(QStringLiteral("orvel"));
        QVERIFY(link);
        QVERIFY(QTest::qWaitForWindowExposed(link));
        link->move(400, 100);
        QTest::qWait(20);
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = true;
            QCOMPARE(box->text(), QString::fromUtf8(discover_first_text));
            QCOMPARE(box->parentWidget(), link);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            const QPoint off = box->frameGeometry().center() - link->frameGeometry().center();
            QVERIFY2(off.manhattanLength() < 60,
                     qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
            box->accept();
        });
        // A command tab before any unit was discovered.
        model.link_window().commands.TabPanel3_Change(1);
        QVERIFY(seen);
    }

    void outsideTextIsPlain() {
        const QString markup = QStringLiteral("<b>Studio</b>");
        label control("lastname");
        control.set_text(markup.toStdString());
        QLabel shown;
        bind_label(&shown, control);
        QCOMPARE(shown.textFormat(), Qt::PlainText);
        QCOMPARE(shown.text(), markup);
        QCOMPARE(plain_tip(QStringLiteral("Studio A")), QStringLiteral("Studio A"));
        const QString tip = plain_tip(markup);
        QVERIFY(tip.contains(QStringLiteral("&lt;b&gt;")));
        QVERIFY(!tip.contains(markup));
    }
};

QTEST_MAIN(message_box_test)
#include "message_box_test.moc"
