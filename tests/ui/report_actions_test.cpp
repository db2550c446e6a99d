// File > Export Report... and File > Compare With...: the two items in the File menu, the choices of
// the export dialog, and the compare window with its read-only, named text view.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

#include "main_window/report_actions.h"

#include "view_test_support.h"

using namespace orvel;

namespace {
// Folder of the report fixtures; each test appends a file name.
const std::string data = std::string(ORVEL_TEST_DATA) + "/report/";
}

class report_actions_test : public QObject, private testing::main_window_fixture {
    Q_OBJECT

    QAction* file_item(const QString& text) {
        // Finds the top-level "&File" menu (the ampersand marks its mnemonic), then an item in it
        // by exact text. Returns nullptr if either is missing, which fails the QVERIFY around it.
        for (QAction* top : view_->findChild<QMenuBar*>()->actions()) {
            if (top->text() != QStringLiteral("&File")) continue;
            for (QAction* item : top->menu()->actions())
                if (item->text() == text) return item;
        }
        return nullptr;
    }

private slots:
    // Every test starts with a newly opened main window, and `cleanup` closes it.
    void init() { QVERIFY(open_main_window({100, 100}, {1, 0, 1})); }
    void cleanup() { close_main_window(); }

    void bothItemsAreInTheFileMenu() {
        QVERIFY(file_item(QStringLiteral("Export Report...")));
        QVERIFY(file_item(QStringLiteral("Compare With...")));
    }

    void exportDialogOffersThePageSizeForPdfOnly() {
        // The dialog is built on its own, without the main window. Its format starts at "html";
        // index 2 is "pdf", and only pdf enables the page size, where index 1 is "letter".
        report_export_dialog dialog;
        QCOMPARE(dialog.format_box()->accessibleName(), QStringLiteral("Format"));
        QCOMPARE(dialog.page_box()->accessibleName(), QStringLiteral("Page size"));
        QCOMPARE(dialog.cables_box()->accessibleName(), QStringLiteral("Cable schedule only"));
        QCOMPARE(dialog.format(), std::string("html"));
        QVERIFY(!dialog.page_box()->isEnabled());
        dialog.format_box()->setCurrentIndex(2);
        QCOMPARE(dialog.format(), std::string("pdf"));
        QVERIFY(dialog.page_box()->isEnabled());
        dialog.page_box()->setCurrentIndex(1);
        QCOMPARE(dialog.page_size(), std::string("letter"));
        QCOMPARE(dialog.all_rows_box()->accessibleName(), QStringLiteral("Every row"));
        QVERIFY(!dialog.all_rows());
        dialog.all_rows_box()->setChecked(true);
        QVERIFY(dialog.all_rows());
        // Choosing the cable schedule disables "Every row"; unchecking it enables the box again.
        dialog.cables_box()->setChecked(true);
        QVERIFY(dialog.cables_only());
        // The cable schedule has no rows to choose.
        QVERIFY(!dialog.all_rows_box()->isEnabled());
        dialog.cables_box()->setChecked(false);
        QVERIFY(dialog.all_rows_box()->isEnabled());
    }

    void reportBytesFollowTheChoices() {
        QVERIFY(model_->Fileload(data + "report_a.qzt"));
        const std::string csv = report_bytes(*model_, "csv", "a4", true, "report_a.qzt");
        // rfind from position 0 matches only at the start, so it tests for a prefix.
        QVERIFY(csv.rfind("Table,Ref,Location,", 0) == 0);
        const std::string pdf = report_bytes(*model_, "pdf", "letter", false, "report_a.qzt");
        QVERIFY(pdf.rfind("%PDF-", 0) == 0);
        // The rows in use, or every row: the file's trims are all empty.
        const std::string in_use = report_bytes(*model_, "csv", "a4", false, "report_a.qzt");
        // The extra last argument asks for every row. The empty trims row appears only then,
        // ending in CRLF.
        const std::string every = report_bytes(*model_, "csv", "a4", false, "report_a.qzt", true);
        QVERIFY(in_use.find("\nTrims,SLS,") == std::string::npos);
        QVERIFY(every.find("\nTrims,SLS,\r\n") != std::string::npos);
    }

    void compareWithShowsTheDifferencesInANamedReadOnlyView() {
        QVERIFY(model_->Fileload(data + "report_a.qzt"));
        // The queued path is the test platform's answer to the open-file prompt, so "Compare
        // With..." compares against report_b.
        plat_->open_answers.push_back(data + "report_b.qzt");
        file_item(QStringLiteral("Compare With..."))->trigger();
        auto* window = view_->findChild<QDialog*>(QStringLiteral("compare_window"));
        QVERIFY(window);
        QVERIFY(window->windowTitle().contains(QStringLiteral("report_b.qzt")));
        auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("compare_text"));
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->accessibleName(), QStringLiteral("Differences"));
        QVERIFY(text->toPlainText().contains(
            QStringLiteral("Port map: \"Module 3\" changed: Channels \"8\" -> \"16\"")));
        // The compare window is closed here, so it does not stay open into `cleanup`.
        window->close();
    }

    void comparingWithTheSameFileSaysSo() {
        QVERIFY(model_->Fileload(data + "report_a.qzt"));
        // Comparing a file with itself yields a single line and shows no message.
        QCOMPARE(compare_text(*model_, data + "report_a.qzt", *plat_), std::string("No differences.\n"));
        QVERIFY(plat_->messages.empty());
    }
};

QTEST_MAIN(report_actions_test)
#include "report_actions_test.moc"
