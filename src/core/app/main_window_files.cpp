// Setup files from the main window: load, save and the last file at start.
#include <filesystem>

#include "base/dispatch.h"
#include "app/main_window.h"
#include "app/wm_names.h"
#include "files/qzsr_dialogs.h"
#include "files/setup_file.h"
#include "files/text_file.h"
#include "link/orvel_window.h"

namespace orvel {

bool main_window::Fileload(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    const std::string name = std::filesystem::path(path).filename().string();
    std::string text;
    if (!files::read_file(path, text)) return false;
    // A file that is not a setup file changes nothing: not the configuration, the title or the file
    // remembered for start-up.
    if (!files::is_setup_text(text)) {
        plat_.message(files::not_setup_text(name), message_kind::error);
        return false;
    }
    window.set_title("Orvel Tavix2  " + name);
    // The whole load is one step, a load that stops part way included.
    edit_history::transaction step(history_, "Load " + name);
    try {
        files::read_setup_text(cfg_, text);
    } catch (...) {
        // What was read stays, the saved unit address and name included. Saving it back over this file
        // would lose the rest of it, so that is asked about first.
        partial_file_ = path;
        link_window().unit_fields_read();
        throw;
    }
    partial_file_.clear();
    link_window().unit_fields_read();
    link_window().Copyip();
    Updformat();
    Updname();
    init_names();
    Updbassm();
    checkextranames();
    // The clashes of the file show at once, not after the next click.
    Check_errors();
    return true;
}

bool main_window::save_setup_file(const std::string& path, std::string* why) {
    return files::write_file_atomic(path, files::setup_text(cfg_), why);
}

bool main_window::is_partly_loaded(const std::string& path) const {
    if (partial_file_.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(path, partial_file_, ec);
}

std::string partly_read_text(const std::string& file_name) {
    return "Only part of \"" + file_name +
           "\" was read when it was loaded. Saving replaces all of it with what was read. Save anyway?";
}

void main_window::Filesave() {
    auto path = qzsr::saveasqztfile(plat_, "format.qzt");
    if (path.empty()) return;
    const std::string name = std::filesystem::path(path).filename().string();
    if (is_partly_loaded(path) && !plat_.ask(partly_read_text(name))) return;
    // A save that fails silently would leave the engineer believing the work is on disk.
    std::string why;
    if (!save_setup_file(path, &why)) {
        plat_.message("File not saved: " + name + (why.empty() ? "" : " (" + why + ")"), message_kind::error);
        return;
    }
    if (is_partly_loaded(path)) partial_file_.clear();
    qzsr::remember_setup_file(path);
}

std::string main_window::openqztfile() {
    return qzsr::openqztfile(plat_, "format.qzt");
}

void main_window::load_last_file() {
    // Start-up runs outside any view event, so a broken file is reported here as it would be there.
    dispatch(plat_, [this] { Fileload(qzsr::getlastqztfile()); });
}

} // namespace orvel
