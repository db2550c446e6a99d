// The recovery copy: while the configuration has unsaved changes, its setup text is kept in the user's
// state folder, so that an editor that crashes or is killed loses nothing; the next start offers it.
#include "app/recovery_group.h"

#include <filesystem>

#include "base/dispatch.h"
#include "files/read_file.h"
#include "files/recovery_store.h"
#include "files/setup_file.h"
#include "app/main_window.h"

namespace orvel {

std::string recover_text(const std::string& file_name) {
    return "Recover unsaved changes to " + file_name + "?";
}

std::string recover_changed_text(const std::string& file_name) {
    return file_name + " changed on disk since; recover the unsaved changes anyway?";
}

std::string recovery_unreadable_text(const std::string& file_name, const std::string& copy) {
    return "The recovery copy of " + file_name + " cannot be read; it is kept as " + copy + ".";
}

std::string recovery_failed_text(const std::string& why) {
    return "Unsaved changes are not copied for recovery: " + why;
}

recovery_group::recovery_group(main_window& owner) : owner_(owner) {}

recovery_group::~recovery_group() = default;

files::recovery_store& recovery_group::store() {
    if (!recovery_) {
        const auto state = owner_.plat().state_folder();
        recovery_ = std::make_unique<files::recovery_store>(
            state.empty() ? std::string() : (std::filesystem::path(state) / "recovery").string());
    }
    return *recovery_;
}

std::string recovery_group::recovery_copy() const {
    return recovery_ ? recovery_->copy_path() : std::string();
}

void recovery_group::drop_recovery_copy() {
    copy_behind_ = false;
    recovery_status.set_text({});
    if (recovery_) recovery_->remove();
}

void recovery_group::close() {
    closing_ = true;
    drop_recovery_copy();
}

void recovery_group::history_changed() {
    if (owner_.history().is_clean()) {
        // Saved, loaded, or undone back to the file: nothing is left to recover.
        drop_recovery_copy();
        return;
    }
    const auto now = clock();
    if (!copy_behind_) behind_since_ = now;
    copy_behind_ = true;
    last_change_ = now;
}

void recovery_group::recovery_timer_Action() {
    if (!copy_behind_ || closing_) return;
    const auto now = clock();
    if (last_copy_ && now - *last_copy_ < recovery_interval) return;
    if (now - last_change_ < recovery_quiet && now - behind_since_ < recovery_longest) return;
    last_copy_ = now;
    // A copy that cannot be written (a full disk) is tried again at the next interval. The status line
    // says so once, without interrupting the user, and clears when a copy is written again.
    std::string why;
    if (store().write(owner_.doc().setup_text(), owner_.file(), &why)) {
        copy_behind_ = false;
        recovery_status.set_text({});
    } else if (recovery_status.text().empty()) {
        recovery_status.set_text(recovery_failed_text(why.empty() ? "the copy cannot be written" : why));
    }
}

bool recovery_group::offer_recovery() {
    auto& copies = store();
    for (const auto& o : copies.orphans()) {
        const auto name =
            o.source.empty() ? std::string("Untitled") : std::filesystem::path(o.source).filename().string();
        // A copy is removed only once the user has seen it offered, also when its file was written
        // since (a save elsewhere, a touch, a checkout): it may still hold edits the file does not.
        if (!owner_.plat().ask_recover(o.file_changed ? recover_changed_text(name) : recover_text(name))) {
            files::recovery_store::remove(o);
            continue;
        }
        std::string text;
        if (!files::read_file(o.copy, text) || !files::is_setup_text(text)) {
            // Kept: whatever it holds is the user's, to look at by hand.
            owner_.plat().message(recovery_unreadable_text(name, o.copy), message_kind::error);
            continue;
        }
        // A copy the reader stops in part way is still what there is; the error is shown as any load's.
        dispatch(owner_.plat(), [&] {
            owner_.doc().read(text, name, [this](bool whole) { owner_.refresh_after_load(whole); });
        });
        // The user still decides where it goes: until then it is unsaved, and this editor's copy.
        owner_.doc().take_recovered(o.source);
        copy_behind_ = false;
        if (store().write(text, owner_.file())) files::recovery_store::remove(o);
        owner_.show_file_state();
        return true;
    }
    return false;
}

} // namespace orvel
