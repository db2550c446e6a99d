// The names block: speaker, meter, page and (data-format 6) cue names as the unit shows them.
#include "pages/configuration.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"
#include "blocks/page_fields.h"

namespace orvel::blocks {

namespace {

// A name entry is at most 7 characters plus a zero byte, and a meter entry 3 plus one; the
// builders use these as the worst case when deciding whether another entry still fits.
constexpr std::size_t name_entry_max = 8;
constexpr std::size_t meter_entry_max = 4;

// These fields are 500 + 64 + 500 + 96 + 72 + 24 = 1256 bytes, the whole format-5 block and the
// start of format 6.
std::string names_fields(const configuration& c) {
    return buildnames(c, pg_main_out, 0, 64, 500) + buildmeters(c, 0, 16, 64) +
           buildnames(c, pg_alt_out, 0, 64, 500) + buildnames(c, pg_mini, 0, 12, 96) +
           buildinputnames(c, 72) + buildoutputnames(c, 24);
}

} // namespace

std::string buildnames(const configuration& c, int page, int start, int count, std::size_t length) {
    const auto& p = c.zorlb(page);
    std::string field;
    // An entry is taken only while a full-length one is sure to fit.
    for (int i = 0; i < count; ++i)
        if (field.size() + name_entry_max < length) field += getspeakname(p, start + i);
    fill_to(field, length);
    return field;
}

std::string buildmeters(const configuration& c, int start, int count, std::size_t length) {
    const auto& p = c.zorlb(pg_main_out);
    std::string field;
    for (int i = 0; i < count; ++i)
        if (field.size() + meter_entry_max < length) field += getmetername(p, start + i);
    fill_to(field, length);
    return field;
}

std::string buildinputnames(const configuration& c, std::size_t length) {
    std::string field = name_entry(c.zorlb(pg_main_in).sname, 7) + name_entry(c.zorlb(pg_alt_in).sname, 7);
    fill_to(field, length);
    return field;
}

std::string buildoutputnames(const configuration& c, std::size_t length) {
    std::string field;
    for (int page : {pg_main_out, pg_alt_out, pg_mini})
        field += name_entry(c.zorlb(page).sname, 7);
    fill_to(field, length);
    return field;
}

std::string buildqnames(const configuration& c, std::size_t length, int page, int column, int count) {
    const auto& p = c.zorlb(page);
    std::string field;
    for (int k = 0; k < count; ++k)
        if (field.size() + name_entry_max < length) field += getname8(p, 2 * k, column);
    fill_to(field, length);
    return field;
}

std::string Orvelnames5(const configuration& c, platform& plat) {
    std::string block = names_fields(c);
    guard_length(plat, block);
    return block;
}

std::string Orvelnames6(const configuration& c, platform& plat) {
    // The cue names add 40 + 24 bytes, giving 1320.
    std::string block = names_fields(c) + buildqnames(c, 40, pg_cue_out, col_orvel_name, 4) +
                        buildqnames(c, 24, pg_cue_in, col_orvel_name, 3);
    guard_length(plat, block);
    return block;
}

} // namespace orvel::blocks
