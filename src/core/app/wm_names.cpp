#include "app/wm_names.h"

namespace orvel {

void WM_names::Open() {
    if (opened_) return;
    opened_ = true;
    (void)owner_;
}

} // namespace orvel
