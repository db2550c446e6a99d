#include "link/panel_layout.h"

#include <array>
#include <stdexcept>
#include <string>

namespace orvel {

namespace {

// The unit's panel as the editor shows it. The input keys kin0-5 stand 24 points apart; at 30 points
// high they would overlap by 6, so they are 22 high (caption size 9).
// clang-format off
constexpr std::array<panel_place, 39> places = {{
    {"Rectangle1", 19, 27, 593, 750},
    {"ind1_0", 41, 42, 100, 40}, {"ind1_1", 153, 42, 100, 40},
    {"ind1_2", 41, 97, 100, 40}, {"ind1_3", 153, 97, 100, 40},
    {"ind1_4", 41, 152, 100, 40}, {"ind1_5", 153, 152, 100, 40},
    {"kin0", 275, 42, 78, 22}, {"kin1", 275, 66, 78, 22}, {"kin2", 275, 90, 78, 22},
    {"kin3", 275, 114, 78, 22}, {"kin4", 275, 138, 78, 22}, {"kin5", 275, 162, 78, 22},
    {"Rectangle2", 379, 42, 216, 150},
    {"lspl_value", 408, 61, 100, 111},
    {"lspl_unit", 520, 116, 59, 36},
    {"ukey0", 34, 224, 100, 45}, {"ukey1", 149, 224, 100, 45}, {"ukey2", 264, 224, 100, 45},
    {"ukey3", 379, 224, 100, 45}, {"ukey4", 495, 224, 100, 45},
    {"ukey5", 34, 308, 100, 45}, {"ukey6", 264, 308, 100, 45}, {"ukey7", 495, 308, 100, 45},
    {"ukey8", 149, 391, 100, 45}, {"ukey9", 264, 391, 100, 45}, {"ukey10", 379, 391, 100, 45},
    {"ukey11", 34, 508, 100, 45}, {"ukey12", 34, 592, 100, 45}, {"ukey14", 34, 693, 100, 45},
    {"ukey15", 495, 693, 100, 45},
    {"Oval1", 164, 464, 300, 300},
    {"Oval2", 239, 539, 150, 150},
    {"ukey13", 264, 592, 100, 45},
    {"kdim", 495, 501, 100, 45},
    {"kmute", 495, 592, 100, 45},
    {"kbank", 34, 744, 80, 20},
    {"Lkbd", 495, 746, 100, 20},
    {"qzmeters1", 619, 27, 94, 750},
}};
// clang-format on

} // namespace

const panel_place& panel_place_of(std::string_view name) {
    for (const auto& p : places)
        if (p.name == name) return p;
    throw std::out_of_range("no panel element " + std::string(name));
}

} // namespace orvel
