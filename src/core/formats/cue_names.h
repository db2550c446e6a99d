#pragma once
// Repair of the cue pages after a setup file has been read: default unit names for unnamed cue pairs,
// and the engineer-phones pair that older files lack.

namespace orvel {

class zor_lb;

namespace formats {

inline constexpr int cue_out_pairs = 4;
inline constexpr int cue_in_pairs = 3;

/// Fills empty unit names (column 4) of the "Cue Out" pairs with "Qout1".."Qout4" and of the "Cue In"
/// pairs with "Qin1".."Qin3", judged on the first row of each pair, and appends the engineer-phones rows
/// to a "Cue Out" page of 8 rows. Pages cut shorter than that by a file first get their missing rows
/// back, named as in the page layout.
void checkextranames(zor_lb& cue_out, zor_lb& cue_in);

} // namespace formats
} // namespace orvel
