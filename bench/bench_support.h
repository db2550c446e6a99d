#pragma once
// A fully populated configuration for the benchmarks: every row of every page assigned to its own
// router port, named, with meters, inserts, trims, gains and sixteen pallet entries.
#include <string>

#include "base/platform.h"
#include "app/main_window.h"

namespace orvel::bench {

using orvel::null_platform;

/// prefix + n + suffix, built by appending (GCC 12 warns falsely on "text" + std::string at -O2).
inline std::string text(const char* prefix, int n, const char* suffix = "") {
    std::string s = prefix;
    s += std::to_string(n);
    s += suffix;
    return s;
}

inline void populate(main_window& m) {
    int next_ref = 1;
    for (int p = 0; p < page_count; ++p) {
        auto& g = m.zorlb(p);
        if (p == pg_param) {
            for (int r = 0; r < g.row_count(); ++r)
                for (int c : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
                    g.set_cell(r, c, text("-", r % 8, ".0"));
            continue;
        }
        if (p == pg_pallet) {
            for (int e = 0; e < 16; ++e) {
                g.set_cell(e * 8, 0, text("Entry", e));
                g.set_cell(e * 8, 1, "7.1");
                g.set_cell(e * 8, 6, "6");
                for (int ch = 0; ch < 8; ++ch) {
                    g.set_cell(e * 8 + ch, 2, text("Chan", ch));
                    g.set_cell(e * 8 + ch, 5, std::to_string(529 + ch));
                }
            }
            continue;
        }
        for (int r = 0; r < g.row_count(); ++r) {
            if (g.cell(r, col_name).empty()) g.set_cell(r, col_name, text("Row ", r));
            g.set_cell(r, col_location, "Madi 2/Hotlink1");
            g.set_cell(r, col_chan, std::to_string(r + 1));
            g.set_cell(r, col_ref, std::to_string(next_ref++));
            if (g.speaker_page()) {
                g.set_cell(r, 5, text("M", r));
                g.set_cell(r, 8, std::to_string(r % 16 + 1) + ": Insert");
                g.set_cell(r, 16, std::to_string(r));
            }
            if (p == pg_inserts) g.set_cell(r, 6, std::to_string(next_ref++));
        }
    }
}

/// A main window opened and fully populated.
struct populated_window {
    null_platform plat;
    main_window m{plat};
    populated_window() {
        m.open();
        populate(m);
    }
};

/// Gives every Cue Out row the reference of the Main Out row beside it, so each is a clash.
inline void clash_cue_with_main(main_window& m) {
    auto& cue = m.zorlb(pg_cue_out);
    for (int r = 0; r < cue.row_count(); ++r)
        cue.set_cell(r, col_ref, m.zorlb(pg_main_out).cell(r, col_ref));
}

} // namespace orvel::bench
