#pragma once
// Default attenuations of the "Param" page: the stereo fold-down and the multichannel downmix that
// follow from the page's surround format and the chosen downmix target, and the gain step the unit
// takes for a dB text.
#include <array>
#include <string_view>

namespace orvel {

class zor_lb;

namespace formats {

enum downmix_target : int { dm_stereo = 0, dm_51 = 1, dm_71 = 2, dm_sdds = 3, dm_512 = 4 };

inline constexpr std::array<const char*, 5> downmix_targets{"stereo", "5.1", "7.1", "SDDS", "5.1.2"};
inline constexpr int default_downmix_target = dm_51;

/// Gain columns of the "Param" page.
inline constexpr int col_stereo_left = 1;
inline constexpr int col_stereo_right = 2;
inline constexpr int col_dmix_first = 4; ///< multichannel outputs: columns 4..11 follow slots 0..7
inline constexpr int col_gain_last = 11;

/// Empties the gain columns, lays the straight left/right entries and the defaults of the target.
/// A page of 7 rows or fewer is left alone.
void lay_downmix(zor_lb& param, int format, int target);
/// Lays the stereo fold-down of `format` into the column pair (left, right).
void lay_stereo(zor_lb& param, int format, int left, int right);
/// Lays the defaults of the 5.1 multichannel target.
void lay_51(zor_lb& param, int format);

/// Largest step the unit's four-bit level field carries (-7.5 dB).
inline constexpr int max_gain_step = 15;

} // namespace formats

/// A gain text in dB as the unit's step: dB x -2, rounded to the nearest half-dB step and kept within
/// 0..15 (gains above 0 dB give 0, below -7.5 dB give 15), so the step always fits its four bits.
int Db2int(std::string_view text);

} // namespace orvel
