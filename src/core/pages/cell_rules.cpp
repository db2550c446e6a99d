// Click, key and end-of-edit rules of the page grid.
#include "pages/zor_lb.h"

namespace orvel {

bool zor_lb::Event_CellClick(int, int, int, int) { return false; }
void zor_lb::Event_CellLostFocus(int, int) {}
bool zor_lb::Event_KeyDown(const std::string&) { return false; }
bool zor_lb::Event_SortColumn(int) { return true; }
void zor_lb::Clearentry(int) {}
void zor_lb::Clearentry1(int) {}
void zor_lb::Assign_db(const std::string&, int, int) {}

} // namespace orvel
