/*
 * Holds the caption and the slot names of each surround format, indexed by format number. A
 * format's names are a base set (none, 5.1 or 7.1) plus its own extra slots. The 5.1 slots and the
 * two 7.1 back slots are given out through set51 and set71_extra. Formats whose slots fit neither
 * base set list all of their slots themselves.
 */
#include "formats/surround_formats.h"

#include <array>

namespace orvel::formats {

namespace {

// clang-format off
constexpr std::array<const char*, format_count> captions{
    "Stereo", "LCRS", "5.1", "7.1", "SDDS", "5.1.2", "5.1.4", "7.1.2", "7.1.4", "9.1.2", "Imax", "7.2"};

// The slot numbers leave 1 and 3 free between Left, Centre and Right; the 7.1 backs and the SDDS
// inner centres take them.
constexpr std::array<slot_name, 6> base51{{
    {0, "Left", "L"}, {2, "Centre", "C"}, {4, "Right", "R"}, {5, "Ls", "Ls"}, {6, "Rs", "Rs"}, {7, "LFE", "LFE"},
}};
constexpr std::array<slot_name, 2> extra71{{{1, "Left Back", "Lb"}, {3, "Right Back", "Rb"}}};

constexpr std::array<slot_name, 2> stereo{{{0, "Left", "L"}, {4, "Right", "R"}}};
constexpr std::array<slot_name, 4> lcrs{{
    {0, "Left", "L"}, {2, "Centre", "C"}, {4, "Right", "R"}, {5, "Surround", "S"},
}};
constexpr std::array<slot_name, 8> sdds{{
    {0, "Left", "L"}, {1, "Lft Ctr", "Lc"}, {2, "Centre", "C"}, {3, "Rgt Ctr", "Rc"},
    {4, "Right", "R"}, {5, "Ls", "Ls"}, {6, "Rs", "Rs"}, {7, "LFE", "LFE"},
}};
constexpr std::array<slot_name, 2> tops2{{{8, "L top", "Lt"}, {9, "R top", "Rt"}}};
constexpr std::array<slot_name, 4> tops4{{
    {8, "L top F", "Ltf"}, {9, "R top f", "Rtf"}, {10, "L top B", "Ltb"}, {11, "R top B", "Rtb"},
}};
constexpr std::array<slot_name, 4> tops2_wides{{
    {8, "L top", "Lt"}, {9, "R top", "Rt"}, {10, "Lwide", "Lw"}, {11, "Rwide", "Rw"},
}};
// Imax and 7.2 reuse slot 7 under other names and add slot 8.
constexpr std::array<slot_name, 2> imax{{{7, "Bass M.", "LFE"}, {8, "Top", "Top"}}};
constexpr std::array<slot_name, 2> twin_subs{{{7, "Sub 1", "Sub 1"}, {8, "Sub 2", "Sub 2"}}};

const std::array<format_names, format_count> table{{
    {base_set::none, stereo},      // Stereo
    {base_set::none, lcrs},        // LCRS
    {base_set::set51, {}},         // 5.1
    {base_set::set71, {}},         // 7.1
    {base_set::none, sdds},        // SDDS
    {base_set::set51, tops2},      // 5.1.2
    {base_set::set51, tops4},      // 5.1.4
    {base_set::set71, tops2},      // 7.1.2
    {base_set::set71, tops4},      // 7.1.4
    {base_set::set71, tops2_wides}, // 9.1.2
    {base_set::set51, imax},       // Imax
    {base_set::set71, twin_subs},  // 7.2
}};
// clang-format on

} // namespace

const char* format_caption(int index) {
    // Any index below 0 or past fmt_imax gets the caption stored at fmt_72.
    if (index < 0 || index > fmt_imax) return captions[fmt_72];
    return captions[static_cast<std::size_t>(index)];
}

format_names names_of(int format) {
    // An out-of-range format gets a default-constructed format_names.
    if (format < 0 || format >= format_count) return {};
    return table[static_cast<std::size_t>(format)];
}

std::span<const slot_name> set51() {
    return base51;
}
std::span<const slot_name> set71_extra() {
    return extra71;
}

} // namespace orvel::formats
