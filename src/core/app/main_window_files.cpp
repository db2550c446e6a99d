// Setup files from the main window: load, save and the last file at start.
#include "app/main_window.h"

namespace orvel {

void main_window::Fileload(const std::string&) {}
void main_window::Filesave() {}
std::string main_window::openqztfile() { return {}; }
void main_window::load_last_file() {}

} // namespace orvel
