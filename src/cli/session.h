#pragma once
// A main window model without a display, loaded the way the editor loads a setup file at start-up.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "headless_platform.h"

namespace orvel::cli {

class session {
public:
    explicit session(std::ostream& err);

    /// Start-up with an empty preferences store (the defaults), then the file with every refresh step.
    /// Throws input_error when the file cannot be read or the editor would stop loading it.
    void load(const std::string& path);
    /// As load, but a file that stops loading part way keeps what was read, as the editor does at
    /// start-up (the out-of-bounds message is shown, the refresh steps do not run); false then.
    bool load_as_startup(const std::string& path);
    /// As load_as_startup, of a file's text read before: what was checked is what is loaded, however
    /// the file has changed since. `path` names it.
    bool load_text_as_startup(const std::string& path, const std::string& text);
    /// Reads a file to load (a regular file only, whole). Throws input_error.
    static std::string read_input(const std::string& path);

    headless_platform plat;
    main_window window;
};

/// Writes a file the way the editor saves one (replaced only once written in full); "-" writes to
/// `out` instead. Throws input_error, with the reason, when the file is refused or cannot be written.
void write_output(const std::string& path, std::string_view bytes, std::ostream& out);

} // namespace orvel::cli
