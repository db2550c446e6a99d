/*
 * Handles the platform's calls without a display: messages and questions are echoed to the error
 * stream, and file dialogs take their answers from queues filled beforehand.
 */
#include "headless_platform.h"

#include <algorithm>

namespace orvel::cli {

namespace {

// An empty queue yields an empty path, which the dialogs return as cancelled.
std::string take(std::deque<std::string>& answers) {
    if (answers.empty()) return {};
    std::string path = answers.front();
    answers.pop_front();
    return path;
}

} // namespace

// Standard error carries the text alone, whatever its kind, as scripts read it.
void headless_platform::message(const std::string& text, message_kind) {
    // A muted message is neither printed nor counted in message_count.
    if (std::find(muted.begin(), muted.end(), text) != muted.end()) return;
    ++messages_;
    err_ << text << '\n';
}

bool headless_platform::ask(const std::string& text) {
    err_ << text << (answer_yes ? " Yes" : " No") << '\n';
    return answer_yes;
}

std::string headless_platform::open_file(const file_dialog_request&) {
    return take(open_answers);
}

std::string headless_platform::save_file(const file_dialog_request&) {
    return take(save_answers);
}

version_numbers headless_platform::version() {
    return {ORVEL_VERSION_MAJOR, ORVEL_VERSION_MINOR, ORVEL_VERSION_BUILD};
}

} // namespace orvel::cli
