#pragma once
// What the data blocks take from one page grid, read by row index (no row cursor is moved).
#include <cstdint>
#include <functional>
#include <string>

namespace orvel {
class zor_lb;
}

namespace orvel::blocks {

/// Check marks of column col in rows first to first + 7 as a byte, row first in bit 0.
int getcolcheck(const zor_lb& page, int first, int col);
/// 7 x n bytes: for each flag column 9 to 15, the check bytes of rows 0-7, 8-15, ... (n bytes).
std::string Surroundbits(const zor_lb& page, int n);
/// Insert cell (column 8) of a row, "0" when empty; empty text for a row the page does not have.
std::string getinsertassign(const zor_lb& page, int row);
/// Name entry of a row (Name cut to 7 characters, or " " when unassigned, then a zero byte); empty
/// text for a row the page does not have.
std::string getspeakname(const zor_lb& page, int row);
/// Meter entry of a row (Meter cut to 3 characters, then a zero byte); empty text past the last row.
std::string getmetername(const zor_lb& page, int row);
/// Name entry of a fixed cell (cut to 7 characters, or " " when unassigned); empty past the last row.
std::string getname8(const zor_lb& page, int row, int col);
/// The first 400 bytes of the pallet block from the pallet page: names, formats, input references.
/// Entries past the sixteenth are reported through `report` and left out.
std::string buildpallet(const zor_lb& page, const std::function<void(const std::string&)>& report);
/// Trim byte of a speaker row (column 16): low 8 bits of its number, 255 when empty or missing.
std::uint8_t gettrim(const zor_lb& page, int row);

} // namespace orvel::blocks
