// The main window's answers to the page grids' events, and the error check.
#include "app/main_window.h"

namespace orvel {

void main_window::wire_page_events(zor_lb&) {}
void main_window::Check_errors() {}

} // namespace orvel
