// The I/O-map block: every router reference of the pages, the surround flags of the speaker pages,
// the insert assignments and the downmix gains, 906 bytes in a fixed order.
#include "base/platform.h"
#include "base/qzsr.h"
#include "base/subr.h"
#include "pages/configuration.h"
#include "formats/downmix.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"
#include "blocks/page_fields.h"

namespace orvel::blocks {

std::string buildzorio(const configuration& c, int page, int start, int count, int column) {
    const auto& p = c.zorlb(page);
    std::string refs;
    for (int row = start; row < start + count; ++row) {
        // A page shorter than the run (a short section in a setup file) sends zeros for the rows it
        // lacks instead of failing; an empty Ref is no port.
        if (row < 0 || row >= p.row_count())
            refs += word(0);
        else
            refs += aval(p.cell(row, column));
    }
    return refs;
}

std::string buildinsertassign(const configuration& c, int page, int start, int count) {
    const auto& p = c.zorlb(page);
    std::string bytes;
    for (int row = start; row < start + count; ++row) {
        std::string t = getinsertassign(p, row);
        bytes += byte(subr::ival(qzsr::splitcolon(t)));
    }
    return bytes;
}

std::string builddmix(const configuration& c, int start, std::size_t length, bool* cut) {
    struct gain {
        int code;
        int column;
    };
    static constexpr gain stereo[] = {{0, 1}, {1, 2}};
    static constexpr gain downmix[] = {{2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11}};

    const auto& p = c.zorlb(pg_param);
    std::string pairs;
    bool full = false;
    bool dropped = false;
    // Pairs past the end of the block are dropped, and counted as such.
    auto pass = [&](const auto& gains) {
        for (int r = start; r < p.row_count(); ++r) {
            for (const auto& g : gains) {
                std::string v = p.cell(r, g.column);
                if (v.empty()) continue;
                if (full) {
                    dropped = true;
                    return;
                }
                pairs += byte(r + 1);
                pairs += byte(g.code * 16 + Db2int(v));
                full = pairs.size() >= length;
            }
        }
    };
    pass(stereo);
    pass(downmix);
    if (cut) *cut = dropped;
    fill_to(pairs, length);
    return pairs;
}

std::string Orveldata5(const configuration& c, platform& plat) {
    std::string block;
    block += buildzorio(c, pg_main_in, 0, 64, col_ref);
    block += buildzorio(c, pg_alt_in, 0, 64, col_ref);
    block += buildzorio(c, pg_cue_in, 0, 6, col_ref);
    block += buildzorio(c, pg_talk_in, 0, 6, col_ref);
    block += buildzorio(c, pg_main_out, 0, 64, col_ref);
    block += buildzorio(c, pg_alt_out, 0, 64, col_ref);
    block += buildzorio(c, pg_mini, 0, 12, col_ref);
    block += buildzorio(c, pg_cue_out, 0, 10, col_ref);
    block += buildzorio(c, pg_talk_out, 0, 2, col_ref);
    block += buildzorio(c, pg_dmix, 8, 2, col_ref);
    block += buildzorio(c, pg_dmix, 0, 8, col_ref);
    block += Surroundbits(c.zorlb(pg_main_out), 4);
    block += Surroundbits(c.zorlb(pg_alt_out), 4);
    block += Surroundbits(c.zorlb(pg_mini), 2);
    block += buildzorio(c, pg_inserts, 0, 16, col_ref);
    block += buildzorio(c, pg_inserts, 0, 16, col_send_ref);
    block += buildinsertassign(c, pg_main_out, 0, 32);
    block += buildinsertassign(c, pg_alt_out, 0, 20);
    block += buildinsertassign(c, pg_mini, 0, 12);
    block += buildzorio(c, pg_meters, 0, 12, col_ref);
    bool cut = false;
    block += builddmix(c, 0, 80, &cut);
    if (cut) plat.message(dmix_cut_text, message_kind::warning);
    guard_length(plat, block);
    return block;
}

} // namespace orvel::blocks
