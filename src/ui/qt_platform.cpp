/*
 * Carries out the platform requests with Qt. Message boxes and file dialogs are modal and parented
 * to the widget given to set_parent. Texts cross between std::string and QString as UTF-8. A file
 * dialog starts at the suggested name inside the initial folder and shows a single file-type
 * filter.
 */
#include "qt_platform.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace orvel {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }

QString filter_of(const file_dialog_request& r) {
    // With no extension there is no filter, so the dialog lists every file.
    if (r.extension.empty()) return {};
    // The filter name falls back to the extension itself. For example, extension "qzt" with no
    // filter name gives "qzt (*.qzt)".
    QString name = q(r.filter_name.empty() ? r.extension : r.filter_name);
    return name + QStringLiteral(" (*.") + q(r.extension) + QStringLiteral(")");
}
} // namespace

void qt_platform::message(const std::string& text) {
    QMessageBox::information(parent_, QString(), q(text));
}

bool qt_platform::ask(const std::string& text) {
    return QMessageBox::question(parent_, QString(), q(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::string qt_platform::open_file(const file_dialog_request& r) {
    QString start = QDir(q(r.initial_folder)).filePath(q(r.suggested_name));
    // A cancelled dialog returns an empty QString, which comes back here as an empty string.
    return QFileDialog::getOpenFileName(parent_, q(r.title), start, filter_of(r)).toStdString();
}

std::string qt_platform::save_file(const file_dialog_request& r) {
    QString start = QDir(q(r.initial_folder)).filePath(q(r.suggested_name));
    return QFileDialog::getSaveFileName(parent_, q(r.title), start, filter_of(r)).toStdString();
}

std::string qt_platform::app_data_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

std::string qt_platform::documents_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

point qt_platform::mouse_position() {
    // QCursor::pos is in global screen coordinates, not relative to any window.
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void qt_platform::quit() { QApplication::quit(); }

// The three numbers are fixed when the program is built, from the version macros.
version_numbers qt_platform::version() { return {ORVEL_VERSION_MAJOR, ORVEL_VERSION_MINOR, ORVEL_VERSION_BUILD}; }

} // namespace orvel
