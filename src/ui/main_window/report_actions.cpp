/*
 * Adds two File-menu items, each run through dispatch: exporting the on-screen configuration as a
 * report, and comparing it with another setup file. Export asks for format, page size and rows,
 * suggests a name from the last setup file, builds the bytes with report_bytes and writes them
 * atomically, turning a failed write into an error message. Compare loads the chosen file into a
 * second main window on a quiet platform, diffs both configurations and shows the text in a
 * read-only window that deletes itself when closed.
 */
#include "main_window/report_actions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/dispatch.h"
#include "files/file_dialogs.h"
#include "files/write_file.h"
#include "report/config_diff.h"
#include "report/report_model.h"
#include "report/report_writers.h"
#include "app/main_window.h"

#include "pdf_report.h"

namespace orvel {

namespace {

/// The editor's platform for a second, invisible main window: messages reach the user, but no
/// dialog opens and no preferences folder is seen, so the last-file memory is neither read nor changed.
class quiet_platform : public null_platform {
public:
    // Only messages and the version reach the shown platform; every other call keeps
    // null_platform's behaviour.
    explicit quiet_platform(platform& shown) : shown_(shown) {}
    using platform::message;
    // The using declaration keeps the base class's other message overloads visible; without it
    // this override would hide them.
    void message(const std::string& text, message_kind kind) override { shown_.message(text, kind); }
    version_numbers version() override { return shown_.version(); }

private:
    platform& shown_;
};

// Drops the folders, so "dir/studio-a.qzt" gives "studio-a.qzt".
std::string file_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

report_export_dialog::report_export_dialog(QWidget* parent)
    : QDialog(parent), format_(new QComboBox(this)), page_(new QComboBox(this)),
      cables_(new QCheckBox(QStringLiteral("Cable schedule only"), this)),
      all_rows_(new QCheckBox(QStringLiteral("Every row, also those not in use"), this)) {
    setWindowTitle(QStringLiteral("Export Report"));
    format_->addItem(QStringLiteral("CSV"), QStringLiteral("csv"));
    format_->addItem(QStringLiteral("HTML"), QStringLiteral("html"));
    format_->addItem(QStringLiteral("PDF"), QStringLiteral("pdf"));
    // HTML is the starting choice, which is why the page size starts disabled below.
    format_->setCurrentIndex(1);
    format_->setAccessibleName(QStringLiteral("Format"));
    page_->addItem(QStringLiteral("A4"), QStringLiteral("a4"));
    page_->addItem(QStringLiteral("Letter"), QStringLiteral("letter"));
    page_->setAccessibleName(QStringLiteral("Page size"));
    cables_->setAccessibleName(QStringLiteral("Cable schedule only"));
    all_rows_->setAccessibleName(QStringLiteral("Every row"));
    all_rows_->setToolTip(QStringLiteral("Without it the report lists the rows in use: a location, a name "
                                         "given, a check mark, an insert or a trim"));
    // The cable schedule lists the references in use, whatever rows are chosen.
    connect(cables_, &QCheckBox::toggled, this, [this](bool on) { all_rows_->setEnabled(!on); });
    // The page size is a PDF's only.
    page_->setEnabled(false);
    // format() reads the item data, so the test compares with the lower-case "pdf", not the shown
    // label.
    connect(format_, &QComboBox::currentIndexChanged, this, [this] { page_->setEnabled(format() == "pdf"); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Format:"), format_);
    form->addRow(QStringLiteral("Page size:"), page_);
    form->addRow(QString(), cables_);
    form->addRow(QString(), all_rows_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::string report_export_dialog::format() const {
    return format_->currentData().toString().toStdString();
}

std::string report_export_dialog::page_size() const {
    return page_->currentData().toString().toStdString();
}

bool report_export_dialog::cables_only() const {
    return cables_->isChecked();
}

bool report_export_dialog::all_rows() const {
    return all_rows_->isChecked();
}

// With cables_only set, all_rows is ignored. CSV is built straight from the document. HTML and PDF
// share one HTML text, built with the flag set for PDF, and PDF is then rendered from it. The PDF
// title is the document title, plus " - " and the source name when there is one.
std::string report_bytes(const main_window& model, const std::string& format, const std::string& page_size,
                         bool cables_only, const std::string& source_name, bool all_rows) {
    const report::document doc =
        cables_only ? report::cable_schedule(model.cfg())
                    : report::routing_report(model.cfg(),
                                             all_rows ? report::row_choice::all : report::row_choice::in_use);
    if (format == "csv") return report::csv_text(doc);
    std::string html = report::html_report(doc, source_name, format == "pdf");
    if (format == "html") return html;
    // A4 is the value passed in to parse_page_size, whose result is not checked.
    qtreport::page_size size = qtreport::page_size::a4;
    qtreport::parse_page_size(page_size, size);
    return qtreport::pdf_from_html(html, size, doc.title + (source_name.empty() ? "" : " - " + source_name));
}

void export_report(QWidget* parent, main_window& model, platform& plat) {
    report_export_dialog choices(parent);
    if (choices.exec() != QDialog::Accepted) return;
    const std::string format = choices.format();
    // Named after the setup file on screen: "studio-a-report.pdf", "studio-a-cables.csv".
    const std::string source = file_name(qzsr::getlastqztfile());
    std::string stem = std::filesystem::path(source).stem().string();
    // The dialog splits the suggestion at its first dot: a stem keeps none.
    std::replace(stem.begin(), stem.end(), '.', '_');
    const std::string suggested = (stem.empty() ? std::string() : stem + "-") +
                                  (choices.cables_only() ? "cables." : "report.") + format;
    std::string type = format;
    // The save dialog is given the format in upper case, so "pdf" becomes "PDF".
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string path = qzsr::save_file_as(plat, "Export Report", type, suggested);
    // An empty path ends the export before any report is built or written.
    if (path.empty()) return;
    const std::string bytes =
        report_bytes(model, format, choices.page_size(), choices.cables_only(), source, choices.all_rows());
    std::string why;
    if (!files::write_file_atomic(path, bytes, &why))
        plat.message("Report not saved: " + file_name(path) + (why.empty() ? "" : " (" + why + ")"),
                     message_kind::error);
}

std::string compare_text(const main_window& model, const std::string& path, platform& plat) {
    // The second window gets the quiet platform, so loading the file for comparison reaches the
    // user only through messages.
    quiet_platform quiet(plat);
    main_window other(quiet);
    other.open();
    bool whole = true;
    // A failed load returns empty text, and compare_with then shows nothing. An out_of_range
    // thrown during the load keeps what was read and puts a notice at the top. Any other exception
    // passes on to the caller.
    try {
        if (!other.Fileload(path)) return {};
    } catch (const std::out_of_range&) {
        whole = false;
    }
    std::string text;
    if (!whole)
        text = "Only part of \"" + file_name(path) + "\" could be read; what was read is compared.\n\n";
    // The on-screen configuration is passed first and the file's second, matching the view's
    // description of what the file changes.
    const report::diff_result d = report::diff_configurations(model.cfg(), other.cfg());
    text += d.same() ? std::string("No differences.\n") : report::diff_text(d);
    return text;
}

void compare_with(QWidget* parent, main_window& model, platform& plat) {
    const std::string path = qzsr::openqztfile(plat, "format.qzt");
    if (path.empty()) return;
    const std::string text = compare_text(model, path, plat);
    // An empty text, as after a failed load, opens no window.
    if (text.empty()) return;

    auto* window = new QDialog(parent);
    // The window is not modal and frees itself when closed, so each comparison opens and later
    // removes its own window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("compare_window"));
    window->setWindowTitle(QStringLiteral("Compare With ") + QString::fromStdString(file_name(path)));
    auto* view = new QPlainTextEdit(window);
    view->setObjectName(QStringLiteral("compare_text"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setAccessibleName(QStringLiteral("Differences"));
    view->setAccessibleDescription(
        QStringLiteral("What the file changes in the configuration on screen, row by row"));
    view->setPlainText(QString::fromStdString(text));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // The Close button has the reject role, so the box reports it through rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(view);
    layout->addWidget(buttons);
    window->resize(900, 500);
    window->show();
}

void add_report_items(QMenu* file, QWidget* parent, main_window& model, platform& plat) {
    auto* exporting = file->addAction(QStringLiteral("Export Report..."));
    exporting->setObjectName(QStringLiteral("export_report_action"));
    // The lambdas hold model and plat by reference, so both must outlive the menu. The menu is the
    // connection's context, so the connection ends when the menu is destroyed.
    QObject::connect(exporting, &QAction::triggered, file, [parent, &model, &plat] {
        dispatch(plat, [&] { export_report(parent, model, plat); });
    });
    auto* comparing = file->addAction(QStringLiteral("Compare With..."));
    comparing->setObjectName(QStringLiteral("compare_with_action"));
    QObject::connect(comparing, &QAction::triggered, file,
                     [parent, &model, &plat] { dispatch(plat, [&] { compare_with(parent, model, plat); }); });
}

} // namespace orvel
