/*
 * Gives back the rows a setup file left out of the cue pages, then names the cue pairs it left
 * unnamed. Rows are restored first, so the naming and the row-count check both see full pages.
 */
#include "formats/cue_names.h"

#include "base/subr.h"
#include "pages/zor_lb.h"

namespace orvel::formats {

namespace {

// Appends the rows a short page lacks, each named as the same row of the page's own layout.
void restore_rows(zor_lb& page, int rows) {
    if (page.row_count() >= rows) return;
    // A fresh page with the same page number supplies the layout's row names once Init has run.
    zor_lb layout(page.page());
    layout.Init();
    while (page.row_count() < rows && page.row_count() < layout.row_count())
        page.add_row(layout.getsname(page.row_count()));
    while (page.row_count() < rows)
        page.add_row();
}

void name_pairs(zor_lb& page, int pairs, const std::string& prefix) {
    for (int n = 0; n < pairs; ++n) {
        if (!subr::trim(page.cell(2 * n, col_orvel_name)).empty()) continue;
        auto name = prefix + subr::str(n + 1);
        page.set_cell(2 * n, col_orvel_name, name);
        page.set_cell(2 * n + 1, col_orvel_name, name);
    }
}

} // namespace

void checkextranames(zor_lb& cue_out, zor_lb& cue_in) {
    restore_rows(cue_out, 2 * cue_out_pairs);
    restore_rows(cue_in, 2 * cue_in_pairs);
    name_pairs(cue_out, cue_out_pairs, "Qout");
    name_pairs(cue_in, cue_in_pairs, "Qin");
    // Exactly 8 rows means the phones pair is missing, and a page that already has that pair does
    // not get a second one.
    if (cue_out.row_count() == 2 * cue_out_pairs) {
        cue_out.add_row("Engineer Phones Left");
        cue_out.add_row("Engineer Phones Right");
    }
}

} // namespace orvel::formats
