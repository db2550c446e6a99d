// Clash search and the unassigned-row fill of the page grid.
#include "pages/zor_lb.h"

namespace orvel {

void zor_lb::getunassigned() {}

} // namespace orvel
