#include "common/qt_platform.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "base/dispatch.h"

#include "common/qt_text.h"

namespace orvel {

// "qztxt (*.[qQ][zZ][tT])": file names are case-sensitive here, the extension test of the model is
// not, so "Room.Qzt" is listed too.
QString file_filter(const file_dialog_request& r) {
    if (r.extension.empty()) return {};
    QString name = q(r.filter_name.empty() ? r.extension : r.filter_name);
    QString pattern = QStringLiteral("*.");
    for (QChar c : q(r.extension)) {
        if (c.toLower() != c.toUpper())
            pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            pattern += c;
    }
    return name + QStringLiteral(" (") + pattern + QStringLiteral(")");
}

namespace {

QString filter_of(const file_dialog_request& r) {
    return file_filter(r);
}

// The suggested name inside the initial folder; without a folder the dialog picks its own.
QString start_of(const file_dialog_request& r) {
    if (r.initial_folder.empty()) return q(r.suggested_name);
    return QDir(q(r.initial_folder)).filePath(q(r.suggested_name));
}
} // namespace

QMessageBox::Icon message_icon(message_kind kind) {
    switch (kind) {
    case message_kind::warning:
        return QMessageBox::Warning;
    case message_kind::error:
        return QMessageBox::Critical;
    case message_kind::information:
        break;
    }
    return QMessageBox::Information;
}

namespace {

// Titled with the program's name; the text is shown as it is, never read as markup, since it often
// carries a file or unit name from outside.
int show_box(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button) {
    QMessageBox box(icon, QString::fromUtf8(program_name), q(text), buttons, parent);
    box.setObjectName(QStringLiteral("message_box"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(default_button);
    return box.exec();
}

} // namespace

void qt_platform::message(const std::string& text, message_kind kind) {
    show_box(parent_, message_icon(kind), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool qt_platform::ask(const std::string& text) {
    return show_box(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes) == QMessageBox::Yes;
}

save_choice qt_platform::ask_save(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(program_name), q(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save_choice::save;
    case QMessageBox::Discard:
        return save_choice::discard;
    default:
        return save_choice::cancel;
    }
}

bool qt_platform::ask_recover(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(program_name), q(text), QMessageBox::NoButton,
                    parent_);
    auto* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Discard);
    box.setDefaultButton(recover);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(recover);
}

std::string qt_platform::open_file(const file_dialog_request& r) {
    return QFileDialog::getOpenFileName(parent_, q(r.title), start_of(r), filter_of(r)).toStdString();
}

std::string qt_platform::save_file(const file_dialog_request& r) {
    QFileDialog dialog(parent_, q(r.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!r.initial_folder.empty()) dialog.setDirectory(q(r.initial_folder));
    // The filter first: setting it afterwards rewrites the offered name's extension into the filter's
    // letter-case pattern ("format.[qQ][zZ][tT]").
    if (!r.extension.empty()) dialog.setNameFilter(filter_of(r));
    dialog.selectFile(q(r.suggested_name));
    // The model adds the extension to the chosen name and then asks about the file it will write; the
    // dialog would ask about the name as typed, which may never be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : files.first().toStdString();
}

std::string qt_platform::app_data_folder() {
    // The XDG configuration folder; made on first use so the preferences file can be written.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    return folder.toStdString();
}

std::string qt_platform::state_folder() {
    // XDG_STATE_HOME (by default ~/.local/state), in a folder of the editor's own.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty()) return {};
        base = home + QStringLiteral("/.local/state");
    }
    // Not made here: the recovery store makes what is missing, for the user alone.
    return (base + QStringLiteral("/orvel-editor")).toStdString();
}

std::string qt_platform::documents_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

point qt_platform::mouse_position() {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void qt_platform::quit() {
    QApplication::quit();
}

void post_to_event_loop(QObject* context, platform& plat, std::function<void()> f) {
    QTimer::singleShot(0, context, [&plat, f = std::move(f)] { dispatch(plat, f); });
}

void qt_platform::later(std::function<void()> f) {
    post_to_event_loop(parent_ ? static_cast<QObject*>(parent_) : qApp, *this, std::move(f));
}

version_numbers qt_platform::version() {
    return {ORVEL_VERSION_MAJOR, ORVEL_VERSION_MINOR, ORVEL_VERSION_BUILD};
}

} // namespace orvel
