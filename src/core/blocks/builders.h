#pragma once
// The four data blocks sent to a unit, as functions of a configuration, and the field builders they
// are made of. Nothing here changes the configuration. Where a block has something to report (a block
// cut to the datagram limit, pallet entries left out), it says so through the platform's message box.
#include <cstddef>
#include <string>

namespace orvel {
class configuration;
class platform;
} // namespace orvel

namespace orvel::blocks {

// --- whole blocks ---
/// The I/O-map block, 906 bytes.
std::string Orveldata5(const configuration& c, platform& plat);
/// The names block of data-format 5 (1256 bytes) and 6 (1320 bytes, with the cue names).
std::string Orvelnames5(const configuration& c, platform& plat);
std::string Orvelnames6(const configuration& c, platform& plat);
/// The pallet block, 401 bytes.
std::string palletnames(const configuration& c, platform& plat);
/// The trims block, 166 bytes.
std::string gettrims(const configuration& c);

// --- I/O map ---
/// `count` 16-bit references from rows `start` onward of a page, read from `column`; rows that do
/// not exist give 00 00.
std::string buildzorio(const configuration& c, int page, int start, int count, int column);
/// `count` insert assignment bytes (the insert number before the ":" of column 8) from row `start`.
std::string buildinsertassign(const configuration& c, int page, int start, int count);
/// Gain pairs (row + 1, code x 16 + level) of the "Param" page from row `start`: every stereo-mix
/// pair first, then every downmix pair; cut and filled to exactly `length` bytes. `cut`, when given,
/// tells whether pairs were left out.
std::string builddmix(const configuration& c, int start, std::size_t length, bool* cut = nullptr);

/// Told when the gain pairs do not all fit the I/O map.
inline constexpr const char* dmix_cut_text = "More than 40 Down Mix gains";

// --- names ---
/// Speaker-name entries of `count` rows from `start` as a field of `length` bytes.
std::string buildnames(const configuration& c, int page, int start, int count, std::size_t length);
/// Meter entries of `count` rows from `start` of "Main Out" as a field of `length` bytes.
std::string buildmeters(const configuration& c, int start, int count, std::size_t length);
/// The page names of "Main I/P" and "Alt I/P".
std::string buildinputnames(const configuration& c, std::size_t length);
/// The page names of the three speaker pages.
std::string buildoutputnames(const configuration& c, std::size_t length);
/// Cue-name entries of rows 0, 2, ..., 2 x (count - 1) of a page, from `column`.
std::string buildqnames(const configuration& c, std::size_t length, int page, int column, int count);

} // namespace orvel::blocks
