#include "blocks/page_fields.h"

#include "base/subr.h"
#include "pages/zor_lb.h"
#include "blocks/block_bytes.h"

namespace orvel::blocks {

namespace {

constexpr int max_pallet_entries = 16;
constexpr int pallet_ref_rows = 128;

constexpr std::size_t name_chars = 7;
constexpr std::size_t meter_chars = 3;

/// The entry of a row without a router location: a blank, so the unit still counts the row.
const std::string unassigned_entry(" \0", 2);

bool has_row(const zor_lb& page, int row) {
    return row >= 0 && row < page.row_count();
}

} // namespace

int getcolcheck(const zor_lb& page, int first, int col) {
    int bits = 0;
    for (int k = 0; k < 8; ++k) {
        int row = first + k;
        if (has_row(page, row) && page.cell_check(row, col)) bits |= 1 << k;
    }
    return bits;
}

std::string Surroundbits(const zor_lb& page, int n) {
    std::string bits;
    for (int col = first_flag_column; col <= last_flag_column; ++col)
        for (int k = 0; k < n; ++k)
            bits += byte(getcolcheck(page, 8 * k, col));
    return bits;
}

std::string getinsertassign(const zor_lb& page, int row) {
    if (!has_row(page, row)) return {};
    std::string text = page.cell(row, col_insert);
    return text.empty() ? std::string("0") : text;
}

std::string getspeakname(const zor_lb& page, int row) {
    if (!has_row(page, row)) return {};
    if (page.cell(row, col_ref).empty()) return unassigned_entry;
    return name_entry(page.cell(row, col_name), name_chars);
}

std::string getmetername(const zor_lb& page, int row) {
    if (!has_row(page, row)) return {};
    return name_entry(page.cell(row, col_meter), meter_chars);
}

std::string getname8(const zor_lb& page, int row, int col) {
    // A cue page shortened by a setup file may lack the row: it then sends nothing, like a speaker
    // row past the end, rather than failing the whole names block.
    if (!has_row(page, row)) return {};
    if (page.cell(row, col_ref).empty()) return unassigned_entry;
    return name_entry(page.cell(row, col), name_chars);
}

std::string buildpallet(const zor_lb& page, const std::function<void(const std::string&)>& report) {
    std::string names, formats, refs;
    int entries = 0;
    for (int r = 0; r < page.row_count(); ++r) {
        const std::string fmt = page.cell(r, col_pallet_fmt);
        if (!fmt.empty()) {
            if (++entries <= max_pallet_entries) {
                formats += byte(subr::ival(fmt));
                // Pallet names go whole, not cut to seven characters like the panel names; what
                // passes the end of the 128-byte field is lost.
                names += name_entry(page.cell(r, col_pallet_name), whole_name);
            } else if (report) {
                report("More than 16 Pallet entries");
            }
        }
        if (r < pallet_ref_rows) {
            // Input references are plain numbers; one outside 16 bits names no port.
            auto ref = subr::ival(page.cell(r, col_pallet_in_ref));
            refs += word(ref >= 0 && ref <= 0xFFFF ? static_cast<unsigned>(ref) : 0);
        }
    }
    fill_to(names, 128);
    fill_to(formats, 16);
    fill_to(refs, std::size_t{2} * pallet_ref_rows);
    return names + formats + refs;
}

std::uint8_t gettrim(const zor_lb& page, int row) {
    if (!has_row(page, row)) return 255;
    const std::string text = page.cell(row, col_trim);
    if (text.empty()) return 255;
    return subr::low_byte(text);
}

} // namespace orvel::blocks
