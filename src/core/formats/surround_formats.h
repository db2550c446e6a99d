#pragma once
// The twelve surround formats: the captions of their keys and the long and short names they give the
// twelve channel slots of a speaker page (L, Lb or Lc, C, Rb or Rc, R, Ls or S, Rs, LFE, then heights
// or wides).
#include <span>

namespace orvel::formats {

inline constexpr int format_count = 12;
inline constexpr int slot_count = 12;

enum format_index : int {
    fmt_none = -1,
    fmt_stereo = 0,
    fmt_lcrs = 1,
    fmt_51 = 2,
    fmt_71 = 3,
    fmt_sdds = 4,
    fmt_512 = 5,
    fmt_514 = 6,
    fmt_712 = 7,
    fmt_714 = 8,
    fmt_912 = 9,
    fmt_imax = 10,
    fmt_72 = 11,
};

struct slot_name {
    int slot;
    const char* name;  ///< long name, the speaker name (column 0)
    const char* meter; ///< short name, the meter name (column 5) and the sum-bus source
};

enum class base_set { none, set51, set71 };

/// A format's names: a base set written first, then its own slots, which replace base entries.
struct format_names {
    base_set base = base_set::none;
    std::span<const slot_name> own;
};

/// Caption of the format key with this index; any index outside 0..10 shows "7.2".
const char* format_caption(int index);

/// The names of a format; an index outside 0..11 has no base set and no slots.
format_names names_of(int format);

/// L, C, R, Ls, Rs and LFE.
std::span<const slot_name> set51();
/// What the 7.1 set adds to the 5.1 set: Lb and Rb.
std::span<const slot_name> set71_extra();

} // namespace orvel::formats
