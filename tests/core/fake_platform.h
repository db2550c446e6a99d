#pragma once
// A recording platform for model tests: records every message and question, answers dialogs from a
// script, and keeps its folders in a temporary directory.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/platform.h"

namespace orvel::testing {

class fake_platform : public platform {
public:
    std::vector<std::string> messages;
    std::vector<message_kind> message_kinds; ///< the kind of each message, in the same order
    std::vector<std::string> questions;
    std::deque<bool> answers; ///< answers to ask(); No when empty
    std::vector<std::string> save_questions;
    std::deque<save_choice> save_choices; ///< answers to ask_save(); Cancel when empty
    std::vector<std::string> recover_questions;
    std::deque<bool> recover_answers;     ///< answers to ask_recover(); Discard when empty
    std::deque<std::string> open_answers; ///< paths for open_file(); cancel when empty
    std::deque<std::string> save_answers; ///< paths for save_file(); cancel when empty
    std::vector<file_dialog_request> open_requests;
    std::vector<file_dialog_request> save_requests;
    std::string data_folder;
    std::string docs_folder;
    std::string state_dir;
    point mouse{100, 200};
    int quits = 0;
    version_numbers numbers{1, 0, 1};

    using platform::message;
    void message(const std::string& text, message_kind kind) override {
        messages.push_back(text);
        message_kinds.push_back(kind);
    }
    bool ask(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    save_choice ask_save(const std::string& text) override {
        save_questions.push_back(text);
        if (save_choices.empty()) return save_choice::cancel;
        auto a = save_choices.front();
        save_choices.pop_front();
        return a;
    }
    bool ask_recover(const std::string& text) override {
        recover_questions.push_back(text);
        if (recover_answers.empty()) return false;
        bool a = recover_answers.front();
        recover_answers.pop_front();
        return a;
    }
    std::string open_file(const file_dialog_request& r) override {
        open_requests.push_back(r);
        if (open_answers.empty()) return {};
        auto p = open_answers.front();
        open_answers.pop_front();
        return p;
    }
    std::string save_file(const file_dialog_request& r) override {
        save_requests.push_back(r);
        if (save_answers.empty()) return {};
        auto p = save_answers.front();
        save_answers.pop_front();
        return p;
    }
    std::string app_data_folder() override { return data_folder; }
    std::string documents_folder() override { return docs_folder; }
    std::string state_folder() override { return state_dir; }
    point mouse_position() override { return mouse; }
    void quit() override { ++quits; }
    version_numbers version() override { return numbers; }
};

/// A fresh empty folder under the system's temporary folder, removed with the object.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline temp_dir::temp_dir() {
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0;; ++i) {
        path_ = base / ("orvel-test-" + std::to_string(::getpid()) + "-" + std::to_string(i));
        if (std::filesystem::create_directory(path_)) break;
    }
}

inline temp_dir::~temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace orvel::testing
