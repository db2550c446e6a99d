#pragma once
// The notes list: help notes of the current page.
#include "app/controls.h"

namespace orvel {

class lbnotes : public list_box {
public:
    lbnotes() : list_box("lbnotes1") {}
    /// Shows the notes of page (tab) t.
    void Setpage(int t);
};

} // namespace orvel
