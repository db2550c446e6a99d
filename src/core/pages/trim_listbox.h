#pragma once
// The trims list of the "Trims" tab.
#include "app/controls.h"

namespace orvel {

class trim_listbox : public list_box {
public:
    trim_listbox() : list_box("lb_trim") {}
};

} // namespace orvel
