// Click, key and end-of-edit rules of the page grid.
#include "pages/zor_lb.h"

namespace orvel {

void zor_lb::Clearentry(int) {}

} // namespace orvel
