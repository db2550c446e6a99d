// The page grid's side of the data blocks: cursor walks and cell reads that the block builders use.
#include "pages/zor_lb.h"

#include "base/subr.h"
#include "blocks/block_bytes.h"

namespace orvel {

namespace {

constexpr int max_pallet_entries = 16;
constexpr int pallet_ref_rows = 128;

constexpr std::size_t name_chars = 7;
constexpr std::size_t meter_chars = 3;

/// The entry of a row without a router location: a blank, so the unit still counts the row.
const std::string unassigned_entry(" \0", 2);

} // namespace

std::string zor_lb::getinsertassign() {
    if (irow < 0 || irow >= row_count()) return {};
    std::string text = cell(irow, col_insert);
    ++irow;
    return text.empty() ? std::string("0") : text;
}

std::string zor_lb::Surroundbits(int n) const {
    std::string bits;
    for (int col = first_flag_column; col <= last_flag_column; ++col)
        for (int k = 0; k < n; ++k)
            bits += blocks::byte(getcolcheck(8 * k, col));
    return bits;
}

std::string zor_lb::getspeakname() {
    if (irow < 0 || irow >= row_count()) return {};
    int row = irow++;
    if (cell(row, col_ref).empty()) return unassigned_entry;
    return blocks::name_entry(cell(row, col_name), name_chars);
}

std::string zor_lb::getmetername() {
    if (irow < 0 || irow >= row_count()) return {};
    int row = irow++;
    return blocks::name_entry(cell(row, col_meter), meter_chars);
}

std::string zor_lb::getname8(int row, int col) const {
    // A cue page shortened by a setup file may lack the row: it then sends nothing, like a speaker
    // row past the end, rather than failing the whole names block.
    if (row < 0 || row >= row_count()) return {};
    if (cell(row, col_ref).empty()) return unassigned_entry;
    return blocks::name_entry(cell(row, col), name_chars);
}

std::string zor_lb::buildpallet() const {
    std::string names, formats, refs;
    int entries = 0;
    for (int r = 0; r < row_count(); ++r) {
        const std::string fmt = cell(r, col_pallet_fmt);
        if (!fmt.empty()) {
            if (++entries <= max_pallet_entries) {
                formats += blocks::byte(subr::ival(fmt));
                // Pallet names go whole, not cut to seven characters like the panel names; what
                // passes the end of the 128-byte field is lost.
                names += blocks::name_entry(cell(r, col_pallet_name), blocks::whole_name);
            } else {
                raise_message("More than 16 Pallet entries");
            }
        }
        if (r < pallet_ref_rows) {
            // Input references are plain numbers; one outside 16 bits names no port.
            auto ref = subr::ival(cell(r, col_pallet_in_ref));
            refs += blocks::word(ref >= 0 && ref <= 0xFFFF ? static_cast<unsigned>(ref) : 0);
        }
    }
    blocks::fill_to(names, 128);
    blocks::fill_to(formats, 16);
    blocks::fill_to(refs, 2 * pallet_ref_rows);
    return names + formats + refs;
}

std::uint8_t zor_lb::gettrim(int row) const {
    if (row < 0 || row >= row_count()) return 255;
    const std::string text = cell(row, col_trim);
    if (text.empty()) return 255;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(subr::ival(text)) & 0xFF);
}

} // namespace orvel
