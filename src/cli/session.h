#pragma once
// A setup file loaded as the editor loads one at start-up, into a document alone: no window is built.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "document/document.h"

#include "headless_platform.h"

namespace orvel::cli {

class session {
public:
    explicit session(std::ostream& err);

    /// The editor's start-up state, then the file with every rule of a load. Throws input_error when
    /// the file cannot be read or the editor would stop loading it.
    void load(const std::string& path);
    /// As load, but a file that stops loading part way keeps what was read, as the editor does at
    /// start-up (the out-of-bounds message is shown); false then.
    bool load_as_startup(const std::string& path);
    /// As load_as_startup, of a file's text read before: what was checked is what is loaded, however
    /// the file has changed since. `path` names it.
    bool load_text_as_startup(const std::string& path, const std::string& text);
    /// Reads a file to load (a regular file only, whole). Throws input_error.
    static std::string read_input(const std::string& path);

    headless_platform plat;
    document doc;
};

/// Refuses a text that is not a setup file, with what the editor says of it. Throws input_error.
void require_setup_text(const std::string& path, std::string_view text);

/// Runs `load` as the editor's start-up loads a file: one that stops part way is said so with the
/// out-of-bounds message and keeps what was read (false then); any other error throws input_error.
bool load_as_editor_starts(const std::string& path, platform& plat, const std::function<void()>& load);

/// Writes a file the way the editor saves one (replaced only once written in full); "-" writes to
/// `out` instead. Throws input_error, with the reason, when the file is refused or cannot be written.
void write_output(const std::string& path, std::string_view bytes, std::ostream& out);

} // namespace orvel::cli
