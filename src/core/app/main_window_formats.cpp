// Surround formats, bass management and the downmix group of the main window.
#include "app/main_window.h"

namespace orvel {

void main_window::init_format_keys() {}
void main_window::Updformat() {}
void main_window::Updmeter(int) {}
void main_window::Format_init() {}

} // namespace orvel
