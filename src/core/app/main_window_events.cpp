// The main window's answers to the page grids' events, and the assignment pop-up.
#include "base/subr.h"
#include "app/main_window.h"
#include "app/pallet_w.h"
#include "app/popupw.h"

namespace orvel {

namespace {
// The list is "Clear" plus one row per level from 0 to 14, so popclose reads list index k as level
// k-1.
constexpr int level_count = 15;
} // namespace

void main_window::wire_page_events(zor_lb& grid) {
    const int page = grid.page();
    grid.ev.getlocation = [this](bool out) { return location_answer(out); };
    grid.ev.setnext = [this](bool out) { location_setnext(out); };
    grid.ev.errorout = [this](const std::string& text) { errors.zorlb_errorout(text); };
    // The page is captured at wiring time, so popclose later knows which grid to write back to.
    grid.ev.popup = [this, page](zor_lb::popup_kind type, int row, int col) {
        zorlb_popup(page, type, row, col);
    };
    grid.ev.outchange = [](int) {};
    // getref, getname and setmeterout are the document's: they read and write the configuration only.
    grid.ev.errorrun = [this] { errors.Runerrorcheck(); };
    grid.ev.message = [this](const std::string& text) { plat().message(text, message_kind::warning); };
    grid.ev.status = [this](const std::string& text) { statusline.set_text(text); };
}

std::string main_window::zorlb_getref(int page, int row) {
    return doc_.row_ref(page, row);
}

std::string main_window::zorlb_getname(int page, int row) {
    return doc_.row_name(page, row);
}

void main_window::zorlb_setmeterout(int row, const std::string& text) {
    doc_.set_meter_out(row, text);
}

popupw& main_window::popup_window() {
    // An open pop-up is reused; once close() has marked it closed, a new one replaces it.
    if (!popup_ || popup_->closed()) popup_ = std::make_unique<popupw>(*this);
    return *popup_;
}

void main_window::zorlb_popup(int page, zor_lb::popup_kind type, int row, int col) {
    // These are remembered because popclose, called when Assign is pressed, gets only the list
    // index and text.
    popsource_ = page;
    poptype_ = type;
    poprow_ = row;
    popcol_ = col;
    if (type == zor_lb::popup_kind::pallet_entry) {
        pallet_window().open_for(row);
        return;
    }

    const point mouse = plat().popup_position();

    auto& w = popup_window();
    w.left = mouse.x;
    w.top = mouse.y;
    w.pop.delete_all_rows();
    w.pop.add_row("Clear");
    // Row 0 is "Clear" and is preselected.
    w.pop.set_list_index(0);
    if (type == zor_lb::popup_kind::level) {
        w.window.set_title("Assign Level");
        for (int n = 0; n < level_count; ++n)
            w.pop.add_row(subr::i2str(n));
    } else if (type == zor_lb::popup_kind::insert) {
        w.window.set_title("Insert");
        auto& inserts = zorlb(pg_inserts);
        for (int r = 0; r < inserts.row_count(); ++r) {
            // Only inserts with a send location are offered, each labelled with its 1-based row,
            // e.g. row 2 becomes "3: " plus its name.
            if (!inserts.cell(r, col_send_location).empty())
                w.pop.add_row(subr::str(r + 1) + ": " + inserts.cell(r, col_name));
        }
        // Inserts removed since the last choice may leave the remembered entry past the end.
        w.pop.set_list_index(lastinsertindex_ < w.pop.row_count() ? lastinsertindex_ : 0);
    }
    w.window.show();
    popup_opened();
}

void main_window::popclose(int k, const std::string& t) {
    auto* grid = page_or_null(popsource_);
    const std::string what = poptype_ == zor_lb::popup_kind::level ? "Assign Level " : "Insert ";
    // The step is opened even when nothing is assigned (k < 0 or no grid), e.g. "Insert " plus the
    // page caption plus " row 4" for poprow_ 3.
    edit_history::transaction step(history_, what + caption(popsource_) + " row " + subr::str(poprow_ + 1));
    if (grid && k >= 0) {
        // For inserts, "Clear" (k == 0) writes an empty cell.
        const std::string text = k == 0 ? std::string() : t;
        if (poptype_ == zor_lb::popup_kind::level) {
            // For levels, k == 1 assigns "0" and k == 0 assigns an empty string.
            grid->Assign_db(k > 0 ? subr::i2str(k - 1) : std::string(), poprow_, popcol_);
        } else if (poptype_ == zor_lb::popup_kind::insert) {
            grid->set_cell(poprow_, popcol_, text);
            const int last = popup_ ? popup_->pop.row_count() - 1 : 0;
            // The next insert is preselected, wrapping past the end: with "Clear" and three
            // inserts, last is 3, so k = 3 gives 0 and k = 1 gives 2.
            lastinsertindex_ = k >= last ? 0 : k + 1;
        }
    }
    if (popup_) popup_->close();
}

} // namespace orvel
