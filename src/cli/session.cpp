#include "session.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/dispatch.h"
#include "files/setup_file.h"
#include "files/text_file.h"
#include "options.h"

namespace orvel::cli {

session::session(std::ostream& err) : plat(err), window(plat) {}

void session::load(const std::string& path) {
    if (!load_as_startup(path)) throw input_error("'" + path + "' stops loading part way");
}

bool session::load_as_startup(const std::string& path) {
    // The editor loads a missing or unreadable file silently; here it is an input error.
    std::error_code ec;
    std::ifstream probe(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !probe)
        throw input_error("cannot read '" + path + "'");
    probe.close();
    std::string text;
    if (!files::read_file(path, text)) throw input_error("cannot read '" + path + "'");
    // What the editor says of a file that is not a setup file, before anything is loaded.
    if (!files::is_setup_text(text))
        throw input_error(files::not_setup_text(std::filesystem::path(path).filename().string()));

    window.open();
    try {
        window.Fileload(path);
    } catch (const std::out_of_range&) {
        // What the editor shows before going on with the file half loaded.
        plat.message(out_of_bounds_text);
        return false;
    } catch (const std::exception& e) {
        throw input_error("'" + path + "' cannot be loaded: " + e.what());
    }
    return true;
}

} // namespace orvel::cli
