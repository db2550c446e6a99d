// The I/O-map block: every router reference of the pages, the surround flags of the speaker pages,
// the insert assignments and the downmix gains, 906 bytes in a fixed order.
#include "app/main_window.h"
#include "base/subr.h"
#include "blocks/block_bytes.h"
#include "blocks/builders.h"
#include "base/qzsr.h"
#include "formats/downmix.h"

namespace orvel {

namespace blocks {

std::string buildzorio(main_window& m, int page, int start, int count, int column) {
    auto& p = m.zorlb(page);
    p.Setirow(start);
    std::string refs;
    for (int i = 0; i < count; ++i) {
        // The grid's getref expects the cursor at most at the row count; a page shorter than the
        // start row (a short section in a setup file) sends zeros instead of failing.
        if (p.irow < 0 || p.irow >= p.row_count())
            refs += word(0);
        else
            refs += aval(p.getref(column));
    }
    return refs;
}

std::string buildinsertassign(main_window& m, int page, int start, int count) {
    auto& p = m.zorlb(page);
    p.Setirow(start);
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        std::string t = p.getinsertassign();
        bytes += byte(subr::ival(qzsr::splitcolon(t)));
    }
    return bytes;
}

std::string builddmix(main_window& m, int start, std::size_t length) {
    struct gain {
        int code;
        int column;
    };
    static constexpr gain stereo[] = {{0, 1}, {1, 2}};
    static constexpr gain downmix[] = {{2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11}};

    auto& p = m.zorlb(pg_param);
    std::string pairs;
    // Returns true once the block is full; pairs beyond it are dropped.
    auto pass = [&](const auto& gains) {
        for (int r = start; r < p.row_count(); ++r) {
            p.Setirow(r);
            for (const auto& g : gains) {
                std::string v = p.getdb(g.column);
                if (v.empty()) continue;
                pairs += byte(r + 1);
                pairs += byte(g.code * 16 + Db2int(v));
                if (pairs.size() >= length) return true;
            }
        }
        return false;
    };
    if (!pass(stereo)) pass(downmix);
    fill_to(pairs, length);
    return pairs;
}

} // namespace blocks

std::string main_window::Orveldata5() {
    using namespace blocks;
    std::string block;
    block += buildzorio(*this, pg_main_in, 0, 64, col_ref);
    block += buildzorio(*this, pg_alt_in, 0, 64, col_ref);
    block += buildzorio(*this, pg_cue_in, 0, 6, col_ref);
    block += buildzorio(*this, pg_talk_in, 0, 6, col_ref);
    block += buildzorio(*this, pg_main_out, 0, 64, col_ref);
    block += buildzorio(*this, pg_alt_out, 0, 64, col_ref);
    block += buildzorio(*this, pg_mini, 0, 12, col_ref);
    block += buildzorio(*this, pg_cue_out, 0, 10, col_ref);
    block += buildzorio(*this, pg_talk_out, 0, 2, col_ref);
    block += buildzorio(*this, pg_dmix, 8, 2, col_ref);
    block += buildzorio(*this, pg_dmix, 0, 8, col_ref);
    block += zorlb(pg_main_out).Surroundbits(4);
    block += zorlb(pg_alt_out).Surroundbits(4);
    block += zorlb(pg_mini).Surroundbits(2);
    block += buildzorio(*this, pg_inserts, 0, 16, 3);
    block += buildzorio(*this, pg_inserts, 0, 16, 6);
    block += buildinsertassign(*this, pg_main_out, 0, 32);
    block += buildinsertassign(*this, pg_alt_out, 0, 20);
    block += buildinsertassign(*this, pg_mini, 0, 12);
    block += buildzorio(*this, pg_meters, 0, 12, col_ref);
    block += builddmix(*this, 0, 80);
    guard_length(plat(), block);
    return block;
}

} // namespace orvel
