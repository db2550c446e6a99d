#pragma once
// The notes list: a one-column list without a heading that shows the help notes of the page on view.
#include <span>

#include "base/controls.h"

namespace orvel {

class lbnotes : public list_box {
public:
    /// The list opens with the notes of "Main Out" (page 0).
    lbnotes();

    /// Replaces the rows with the notes of page (tab) t; a tab without notes leaves the list empty.
    void Setpage(int t);

    /// The note lines of page t, empty for a tab without notes.
    static std::span<const char* const> lines(int t);
};

} // namespace orvel
