#pragma once
// A main window model without a display, loaded the way the editor loads a setup file at start-up.
#include <memory>
#include <ostream>
#include <string>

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

    headless_platform plat;
    main_window window;
};

} // namespace orvel::cli
