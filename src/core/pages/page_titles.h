#pragma once
// The captions of the main window's fifteen tabs: the fourteen pages in page order, then the trim
// list. The window, orvelctl and the reports name the pages by them.
#include <array>

namespace orvel {

inline constexpr int tab_count = 15;
inline constexpr std::array<const char*, tab_count> tab_captions{
    "Main Out", "Alt Out", "Mini",       "Cue Out", "Talk Out", "Meter's", "D.Mix", "Param",
    "Main I/P", "Alt I/P", "I/P Pallet", "Cue In",  "Talk In",  "inserts", "Trims"};

} // namespace orvel
