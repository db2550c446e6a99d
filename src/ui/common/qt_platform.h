#pragma once
#include <QMessageBox>
#include <QWidget>

#include "base/platform.h"

namespace orvel {

/// The file-type filter of a dialog request, matching the extension in any letter case.
QString file_filter(const file_dialog_request& r);

/// The program's name as the desktop shows it (its menu entry): the title of every message box.
inline constexpr const char* program_name = "Orvel Editor";

/// The icon of a message box of the given kind.
QMessageBox::Icon message_icon(message_kind kind);

/// Runs `f` from the event loop once the event handled now is done, through dispatch on `plat`; not at
/// all when `context` has gone by then.
void post_to_event_loop(QObject* context, platform& plat, std::function<void()> f);

/// The platform interface on Qt: message boxes, file dialogs, folders, the mouse, quit, versions.
class qt_platform : public platform {
public:
    void set_parent(QWidget* parent) { parent_ = parent; }

    using platform::message;
    void message(const std::string& text, message_kind kind) override;
    bool ask(const std::string& text) override;
    save_choice ask_save(const std::string& text) override;
    bool ask_recover(const std::string& text) override;
    std::string open_file(const file_dialog_request& request) override;
    std::string save_file(const file_dialog_request& request) override;
    std::string app_data_folder() override;
    std::string documents_folder() override;
    std::string state_folder() override;
    point mouse_position() override;
    void quit() override;
    version_numbers version() override;
    /// From the event loop, as a handler of its own (dispatch).
    void later(std::function<void()> f) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace orvel
