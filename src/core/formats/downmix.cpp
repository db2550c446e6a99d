/*
 * Lays the default downmix gains of the "Param" page from rule tables. Each rule holds a bit mask
 * of formats, a row, a side or column, and a dB text. lay_downmix clears the page and lays the
 * straight entries, then calls lay_stereo or lay_51 for the target. The other targets keep only
 * the straight entries. Db2int turns a dB text into the unit's gain step.
 */
#include "formats/downmix.h"

#include <cmath>
#include <initializer_list>

#include "base/subr.h"
#include "pages/zor_lb.h"
#include "formats/surround_formats.h"

namespace orvel {

namespace formats {

namespace {

constexpr unsigned mask(std::initializer_list<int> formats) {
    unsigned m = 0;
    for (int f : formats)
        m |= 1u << f;
    return m;
}

// The range check keeps the shift inside the mask's bits, so a format outside 0..format_count-1
// matches no rule.
bool applies(unsigned formats, int format) {
    return format >= 0 && format < format_count && (formats & (1u << format)) != 0;
}

// Format families that share defaults.
constexpr unsigned surround = mask({fmt_51, fmt_71, fmt_512, fmt_514, fmt_712, fmt_714, fmt_912});
constexpr unsigned backs = mask({fmt_71, fmt_712, fmt_714, fmt_912});
constexpr unsigned tops = mask({fmt_512, fmt_514, fmt_712, fmt_714, fmt_912});
constexpr unsigned rear_tops = mask({fmt_514, fmt_714, fmt_912});
constexpr unsigned lcrs = mask({fmt_lcrs});
constexpr unsigned sdds = mask({fmt_sdds});

enum side { left_side, right_side };

struct stereo_rule {
    unsigned formats;
    int row;
    side to;
    const char* db;
};

struct grid_rule {
    unsigned formats;
    int row;
    int col;
    const char* db;
};

// In order; a later rule for the same cell replaces an earlier one.
// clang-format off
constexpr stereo_rule stereo_rules[] = {
    {surround, 2, left_side, "-2.0"}, {surround, 2, right_side, "-2.0"},
    {surround, 5, left_side, "0.0"},  {surround, 6, right_side, "0.0"},
    {lcrs, 2, left_side, "-2.0"}, {lcrs, 2, right_side, "-2.0"},
    {lcrs, 5, left_side, "-2.0"}, {lcrs, 5, right_side, "-2.0"},
    {sdds, 1, left_side, "0.0"},  {sdds, 2, left_side, "-2.0"}, {sdds, 2, right_side, "-2.0"},
    {sdds, 3, right_side, "0.0"}, {sdds, 5, left_side, "0.0"},  {sdds, 6, right_side, "0.0"},
    {backs, 1, left_side, "0.0"}, {backs, 3, right_side, "0.0"},
    {tops, 8, left_side, "-2.0"}, {tops, 9, right_side, "-2.0"},
    {rear_tops, 10, left_side, "-2.0"}, {rear_tops, 11, right_side, "-2.0"},
};

// Target 5.1: columns 4 Left, 6 Centre, 8 Right, 9 Ls, 10 Rs, 11 LFE.
constexpr grid_rule rules_51[] = {
    {surround, 2, 6, "0.0"}, {surround, 5, 9, "0.0"}, {surround, 6, 10, "0.0"}, {surround, 7, 11, "0.0"},
    {lcrs, 2, 6, "0.0"}, {lcrs, 5, 9, "-2.0"}, {lcrs, 5, 10, "-2.0"},
    {sdds, 1, 4, "-3.0"}, {sdds, 1, 6, "-3.0"}, {sdds, 2, 6, "0.0"}, {sdds, 3, 8, "-3.0"},
    {sdds, 3, 6, "-3.0"}, {sdds, 5, 9, "0.0"}, {sdds, 6, 10, "0.0"},
    {backs, 1, 9, "-2.0"}, {backs, 3, 10, "-2.0"},
    {tops, 8, 9, "-2.0"}, {tops, 9, 10, "-2.0"},
    {rear_tops, 10, 9, "-2.0"}, {rear_tops, 11, 10, "-2.0"},
};
// clang-format on

// A loaded file may leave the page shorter than its layout; rows it lacks get no default.
void put(zor_lb& param, int row, int col, const char* db) {
    if (row < param.row_count()) param.set_cell(row, col, db);
}

} // namespace

void lay_downmix(zor_lb& param, int format, int target) {
    if (param.row_count() <= 7) return;
    zor_lb::batch hold(param);
    // Rows past 15 keep their gains.
    for (int r = 0; r < 16 && r < param.row_count(); ++r)
        for (int c = col_stereo_left; c <= col_gain_last; ++c)
            param.set_cell(r, c, "");
    put(param, 0, col_stereo_left, "0.0");
    put(param, 4, col_stereo_right, "0.0");
    // Columns 4 and 8 are the multichannel outputs of slots 0 and 4. Rows 0 and 4 reach them at 0
    // dB, just as they reach the stereo pair.
    put(param, 0, col_dmix_first, "0.0");
    put(param, 4, col_dmix_first + 4, "0.0");
    // A stereo target writes its fold-down into those multichannel columns, not into columns 1 and
    // 2.
    if (target == dm_stereo)
        lay_stereo(param, format, col_dmix_first, col_dmix_first + 4);
    else if (target == dm_51)
        lay_51(param, format);
}

void lay_stereo(zor_lb& param, int format, int left, int right) {
    zor_lb::batch hold(param);
    put(param, 0, left, "0.0");
    put(param, 4, right, "0.0");
    // Example: fmt_71 matches both the surround and the backs rules. Row 2 goes to both sides at
    // -2.0. Rows 1 and 5 go to the left and rows 3 and 6 to the right, each at 0.0.
    for (const auto& r : stereo_rules)
        if (applies(r.formats, format)) put(param, r.row, r.to == left_side ? left : right, r.db);
}

void lay_51(zor_lb& param, int format) {
    zor_lb::batch hold(param);
    for (const auto& r : rules_51)
        if (applies(r.formats, format)) put(param, r.row, r.col, r.db);
}

} // namespace formats

int Db2int(std::string_view text) {
    // Example: "-3.0" gives 6. "-7.75" gives 15.5, which rounds to 16 and is held at 15. A value
    // of 1.0 gives -2, so the result is 0. A NaN also fails steps > 0 and gives 0.
    double steps = std::round(subr::val(text) * -2);
    if (!(steps > 0)) return 0;
    if (steps >= formats::max_gain_step) return formats::max_gain_step;
    return static_cast<int>(steps);
}

} // namespace orvel
