// The names block: speaker, meter, page and (data-format 6) cue names as the unit shows them.
#include "app/main_window.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"

namespace orvel {

namespace {

constexpr std::size_t name_entry_max = 8;
constexpr std::size_t meter_entry_max = 4;

} // namespace

namespace blocks {

std::string buildnames(main_window& m, int page, int start, int count, std::size_t length) {
    auto& p = m.zorlb(page);
    p.Setirow(start);
    std::string field;
    // An entry is taken only while a full-length one is sure to fit.
    for (int i = 0; i < count; ++i)
        if (field.size() + name_entry_max < length) field += p.getspeakname();
    fill_to(field, length);
    return field;
}

std::string buildmeters(main_window& m, int start, int count, std::size_t length) {
    auto& p = m.zorlb(pg_main_out);
    p.Setirow(start);
    std::string field;
    for (int i = 0; i < count; ++i)
        if (field.size() + meter_entry_max < length) field += p.getmetername();
    fill_to(field, length);
    return field;
}

std::string buildinputnames(main_window& m, std::size_t length) {
    std::string field = name_entry(m.zorlb(pg_main_in).sname, 7) + name_entry(m.zorlb(pg_alt_in).sname, 7);
    fill_to(field, length);
    return field;
}

std::string buildoutputnames(main_window& m, std::size_t length) {
    std::string field;
    for (int page : {pg_main_out, pg_alt_out, pg_mini})
        field += name_entry(m.zorlb(page).sname, 7);
    fill_to(field, length);
    return field;
}

std::string buildqnames(main_window& m, std::size_t length, int page, int column, int count) {
    auto& p = m.zorlb(page);
    std::string field;
    for (int k = 0; k < count; ++k)
        if (field.size() + name_entry_max < length) field += p.getname8(2 * k, column);
    fill_to(field, length);
    return field;
}

} // namespace blocks

namespace {

std::string names_fields(main_window& m) {
    using namespace blocks;
    return buildnames(m, pg_main_out, 0, 64, 500) + buildmeters(m, 0, 16, 64) +
           buildnames(m, pg_alt_out, 0, 64, 500) + buildnames(m, pg_mini, 0, 12, 96) +
           buildinputnames(m, 72) + buildoutputnames(m, 24);
}

} // namespace

std::string main_window::Orvelnames5() {
    std::string block = names_fields(*this);
    blocks::guard_length(plat(), block);
    return block;
}

std::string main_window::Orvelnames6() {
    std::string block = names_fields(*this) + blocks::buildqnames(*this, 40, pg_cue_out, col_orvel_name, 4) +
                        blocks::buildqnames(*this, 24, pg_cue_in, col_orvel_name, 3);
    blocks::guard_length(plat(), block);
    return block;
}

} // namespace orvel
