#pragma once
#include <QWidget>

#include "base/platform.h"

namespace orvel {

/// The file-type filter of a dialog request, matching the extension in any letter case.
QString file_filter(const file_dialog_request& r);

/// The platform interface on Qt: message boxes, file dialogs, folders, the mouse, quit, versions.
class qt_platform : public platform {
public:
    void set_parent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text) override;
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

private:
    QWidget* parent_ = nullptr;
};

} // namespace orvel
