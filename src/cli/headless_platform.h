#pragma once
// The platform without a display: messages go to an error stream one per line, questions and file
// dialogs are answered from the command line, and there is no preferences folder, so nothing of the
// user's editor settings is read or written.
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "base/platform.h"

namespace orvel::cli {

class headless_platform : public platform {
public:
    explicit headless_platform(std::ostream& err) : err_(err) {}

    /// Answer of every question; No unless the command line says otherwise.
    bool answer_yes = false;
    /// Paths the open and save dialogs return, in order; a dialog with none left is cancelled.
    std::deque<std::string> open_answers;
    std::deque<std::string> save_answers;
    /// Messages not printed: boxes of the editor that mean nothing to the command at hand.
    std::vector<std::string> muted;

    /// Messages shown so far.
    int message_count() const { return messages_; }

    using platform::message;
    void message(const std::string& text, message_kind kind) override;
    bool ask(const std::string& text) override;
    /// orvelctl never replaces a configuration with unsaved changes, nor recovers one.
    save_choice ask_save(const std::string&) override { return save_choice::cancel; }
    bool ask_recover(const std::string&) override { return false; }
    std::string open_file(const file_dialog_request& request) override;
    std::string save_file(const file_dialog_request& request) override;
    std::string app_data_folder() override { return {}; }
    std::string documents_folder() override { return {}; }
    std::string state_folder() override { return {}; }
    point mouse_position() override { return {}; }
    void quit() override {}
    version_numbers version() override;

private:
    std::ostream& err_;
    int messages_ = 0;
};

} // namespace orvel::cli
