#pragma once
// A fully populated configuration for the benchmarks: every row of every page assigned to its own
// router port, named, with meters, inserts, trims, gains and sixteen pallet entries.
#include <string>

#include "app/main_window.h"
#include "base/platform.h"

namespace orvel::bench {

/// A platform that answers nothing and shows nothing.
class null_platform : public platform {
public:
    void message(const std::string&) override {}
    bool ask(const std::string&) override { return false; }
    std::string open_file(const file_dialog_request&) override { return {}; }
    std::string save_file(const file_dialog_request&) override { return {}; }
    std::string app_data_folder() override { return {}; }
    std::string documents_folder() override { return {}; }
    point mouse_position() override { return {}; }
    void quit() override {}
    version_numbers version() override { return {1, 0, 1}; }
};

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

} // namespace orvel::bench
