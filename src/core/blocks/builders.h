#pragma once
// The field builders of the data blocks, over the main window's page grids. Each sets and advances the
// row cursor of the page it reads and changes nothing else. The whole blocks are main_window's
// Orveldata5, Orvelnames5, Orvelnames6, palletnames and gettrims.
#include <cstddef>
#include <string>

namespace orvel {
class main_window;
}

namespace orvel::blocks {

// --- I/O map ---
/// `count` 16-bit references from rows `start` onward of a page, read from `column`; rows that do
/// not exist give 00 00.
std::string buildzorio(main_window& m, int page, int start, int count, int column);
/// `count` insert assignment bytes (the insert number before the ":" of column 8) from row `start`.
std::string buildinsertassign(main_window& m, int page, int start, int count);
/// Gain pairs (row + 1, code x 16 + level) of the "Param" page from row `start`: every stereo-mix
/// pair first, then every downmix pair; cut and filled to exactly `length` bytes.
std::string builddmix(main_window& m, int start, std::size_t length);

// --- names ---
/// Speaker-name entries of `count` rows from `start` as a field of `length` bytes.
std::string buildnames(main_window& m, int page, int start, int count, std::size_t length);
/// Meter entries of `count` rows from `start` of "Main Out" as a field of `length` bytes.
std::string buildmeters(main_window& m, int start, int count, std::size_t length);
/// The page names of "Main I/P" and "Alt I/P".
std::string buildinputnames(main_window& m, std::size_t length);
/// The page names of the three speaker pages.
std::string buildoutputnames(main_window& m, std::size_t length);
/// Cue-name entries of rows 0, 2, ..., 2 x (count - 1) of a page, from `column`.
std::string buildqnames(main_window& m, std::size_t length, int page, int column, int count);

} // namespace orvel::blocks
