// Setup files from the main window: load, save, save in place, the question before unsaved changes are
// lost, the recent files and the last file at start.
#include <exception>
#include <filesystem>

#include "base/dispatch.h"
#include "base/subr.h"
#include "files/file_dialogs.h"
#include "files/read_file.h"
#include "files/recent_files.h"
#include "files/setup_file.h"
#include "files/write_file.h"
#include "link/orvel_window.h"
#include "app/main_window.h"
#include "app/wm_names.h"

namespace orvel {

namespace {
std::string name_of(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
} // namespace

void main_window::refresh_after_load(bool whole) {
    link_window().unit_fields_read();
    if (!whole) return;
    link_window().Copyip();
    formats.Updformat();
    Updname();
    init_names();
    // The clashes of the file show at once, not after the next click.
    errors.Runerrorcheck();
}

bool main_window::Fileload(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    std::string text, why;
    if (!files::read_file(path, text, &why)) {
        // A file that cannot be opened is passed over quietly; one refused for its size is not.
        if (files::refused_for_size(why))
            plat_.message("\"" + name_of(path) + "\" is not loaded: " + why, message_kind::error);
        return false;
    }
    return load_setup_text(path, text);
}

bool main_window::load_setup_text(const std::string& path, std::string_view text) {
    const std::string name = name_of(path);
    // A file that is not a setup file changes nothing: not the configuration, the title or the file
    // remembered for start-up.
    if (!files::is_setup_text(text)) {
        plat_.message(files::not_setup_text(name), message_kind::error);
        return false;
    }
    replay_setup_text(path, text);
    return true;
}

void main_window::replay_setup_text(const std::string& path, std::string_view text) {
    try {
        doc_.load(path, text, [this](bool whole) { refresh_after_load(whole); });
    } catch (...) {
        show_file_state();
        throw;
    }
    show_file_state();
}

bool main_window::save_setup_file(const std::string& path, std::string* why) {
    return files::write_file_atomic(path, doc_.setup_text(), why);
}

std::string partly_read_text(const std::string& file_name) {
    return "Only part of \"" + file_name +
           "\" was read when it was loaded. Saving replaces all of it with what was read. Save anyway?";
}

std::string save_changes_text(const std::string& file_name) {
    return "Save changes to " + file_name + "?";
}

std::string recent_gone_text(const std::string& path) {
    return "\"" + path + "\" is no longer there. It has been taken off the recent files.";
}

bool main_window::save_to(const std::string& path) {
    const std::string name = name_of(path);
    if (is_partly_loaded(path) && !plat_.ask(partly_read_text(name))) return false;
    // A save that fails silently would leave the engineer believing the work is on disk.
    std::string why;
    if (!doc_.save(path, &why)) {
        plat_.message("File not saved: " + name + (why.empty() ? "" : " (" + why + ")"), message_kind::error);
        return false;
    }
    qzsr::remember_setup_file(path);
    show_file_state();
    return true;
}

bool main_window::Filesave() {
    auto path = qzsr::saveasqztfile(plat_, "format.qzt");
    if (path.empty()) return false;
    return save_to(path);
}

bool main_window::save_in_place() {
    // As "Save File": speaker rows without a source get theirs first.
    kassignall_Action();
    if (file().empty()) return Filesave();
    return save_to(file());
}

bool main_window::maybe_save() {
    history_.commit();
    if (history_.is_clean()) return true;
    switch (plat_.ask_save(save_changes_text(display_name()))) {
    case save_choice::save:
        return save_in_place();
    case save_choice::discard:
        return true;
    case save_choice::cancel:
        break;
    }
    return false;
}

std::string main_window::openqztfile() {
    return qzsr::openqztfile(plat_, "format.qzt");
}

void main_window::load_last_file() {
    // Start-up runs outside any view event, so a broken file is reported here as it would be there.
    dispatch(plat_, [this] { Fileload(qzsr::getlastqztfile()); });
}

std::vector<std::string> main_window::recent_files() const {
    return recent::files();
}

void main_window::open_recent(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        plat_.message(recent_gone_text(path), message_kind::warning);
        recent::remove(path);
        return;
    }
    if (!maybe_save()) return;
    if (Fileload(path)) qzsr::remember_setup_file(path);
}

void main_window::clear_recent() {
    recent::clear();
}

} // namespace orvel
