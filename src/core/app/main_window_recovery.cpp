// The recovery copy: while the configuration has unsaved changes, its setup text is kept in the user's
// state folder, so that an editor that crashes or is killed loses nothing; the next start offers it.
#include <filesystem>

#include "app/main_window.h"
#include "base/dispatch.h"
#include "files/recovery_store.h"
#include "files/setup_file.h"
#include "files/text_file.h"

namespace orvel {

std::string recover_text(const std::string& file_name) {
    return "Recover unsaved changes to " + file_name + "?";
}

files::recovery_store& main_window::recovery() {
    if (!recovery_) {
        const auto state = plat_.state_folder();
        recovery_ = std::make_unique<files::recovery_store>(
            state.empty() ? std::string() : (std::filesystem::path(state) / "recovery").string());
    }
    return *recovery_;
}

std::string main_window::recovery_copy() const {
    return recovery_ ? recovery_->copy_path() : std::string();
}

void main_window::drop_recovery_copy() {
    copy_behind_ = false;
    if (recovery_) recovery_->remove();
}

void main_window::history_changed() {
    if (!opened_ || closing_) return;
    show_file_state();
    if (history_.is_clean()) {
        // Saved, loaded, or undone back to the file: nothing is left to recover.
        drop_recovery_copy();
        return;
    }
    const auto now = clock();
    if (!copy_behind_) behind_since_ = now;
    copy_behind_ = true;
    last_change_ = now;
}

void main_window::recovery_timer_Action() {
    if (!copy_behind_ || closing_) return;
    const auto now = clock();
    if (last_copy_ && now - *last_copy_ < recovery_interval) return;
    if (now - last_change_ < recovery_quiet && now - behind_since_ < recovery_longest) return;
    last_copy_ = now;
    // A copy that cannot be written is tried again at the next interval; the user is not interrupted.
    if (recovery().write(files::setup_text(cfg_), file_)) copy_behind_ = false;
}

bool main_window::offer_recovery() {
    auto& store = recovery();
    for (const auto& o : store.orphans()) {
        const auto name =
            o.source.empty() ? std::string("Untitled") : std::filesystem::path(o.source).filename().string();
        if (!plat_.ask_recover(recover_text(name))) {
            files::recovery_store::remove(o);
            continue;
        }
        std::string text;
        if (!files::read_file(o.copy, text) || !files::is_setup_text(text)) {
            plat_.message("The recovery copy of " + name + " cannot be read.", message_kind::error);
            files::recovery_store::remove(o);
            continue;
        }
        // A copy the reader stops in part way is still what there is; the error is shown as any load's.
        dispatch(plat_, [&] { load_text(text, name); });
        partial_file_.clear();
        file_ = o.source;
        // The user still decides where it goes: until then it is unsaved, and this editor's copy.
        history_.set_dirty();
        copy_behind_ = false;
        if (recovery().write(text, file_)) files::recovery_store::remove(o);
        show_file_state();
        return true;
    }
    return false;
}

} // namespace orvel
