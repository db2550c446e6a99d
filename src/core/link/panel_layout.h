#pragma once
// Where the front panel's elements sit on the device-link window's key-panel tab, in window points.
// The core places its drawn keys and meters from this table; the view places every other element
// (shapes, labels, the bank button) from it too, so the panel has one layout.
#include <string_view>

namespace orvel {

struct panel_place {
    std::string_view name;
    int left;
    int top;
    int width;
    int height;
};

/// The place of a named element ("ukey3", "ind1_0", "kin5", "Rectangle1", "qzmeters1", ...). Throws
/// std::out_of_range for a name the panel lacks.
const panel_place& panel_place_of(std::string_view name);

/// Width of the function pop-up.
inline constexpr int pu_width = 149;

} // namespace orvel
