#include "session.h"

#include <filesystem>
#include <stdexcept>

#include "base/dispatch.h"
#include "files/read_file.h"
#include "files/setup_file.h"
#include "files/write_file.h"

#include "options.h"

namespace orvel::cli {

session::session(std::ostream& err) : plat(err) {
    // A command loads a file once and undoes nothing: the history would only copy the configuration.
    doc.history().set_recording(false);
    doc.lay_start();
}

void session::load(const std::string& path) {
    if (!load_as_startup(path)) throw input_error("'" + path + "' stops loading part way");
}

std::string session::read_input(const std::string& path) {
    // The editor loads a missing or unreadable file silently; here it is an input error. Nothing but a
    // regular file is opened: a FIFO would wait for a writer forever.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !files::is_regular_input(path))
        throw input_error("'" + path + "' is not a regular file");
    std::string text, why;
    if (!files::read_file(path, text, &why))
        throw input_error("cannot read '" + path + "'" + (why.empty() ? "" : ": " + why));
    return text;
}

bool session::load_as_startup(const std::string& path) {
    // The file is read and checked once: what is checked here is what is loaded.
    return load_text_as_startup(path, read_input(path));
}

void require_setup_text(const std::string& path, std::string_view text) {
    // What the editor says of a file that is not a setup file, before anything is loaded.
    if (!files::is_setup_text(text))
        throw input_error(files::not_setup_text(std::filesystem::path(path).filename().string()));
}

bool load_as_editor_starts(const std::string& path, platform& plat, const std::function<void()>& load) {
    try {
        load();
    } catch (const std::out_of_range&) {
        // What the editor shows before going on with the file half loaded.
        plat.message(out_of_bounds_text, message_kind::error);
        return false;
    } catch (const std::exception& e) {
        throw input_error("'" + path + "' cannot be loaded: " + e.what());
    }
    return true;
}

bool session::load_text_as_startup(const std::string& path, const std::string& text) {
    require_setup_text(path, text);
    return load_as_editor_starts(path, plat, [&] { doc.load(path, text); });
}

void write_output(const std::string& path, std::string_view bytes, std::ostream& out) {
    if (path == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw input_error("cannot write to standard output");
        return;
    }
    std::string why;
    if (!files::write_file_atomic(path, bytes, &why))
        throw input_error("cannot write '" + path + "'" + (why.empty() ? "" : ": " + why));
}

} // namespace orvel::cli
