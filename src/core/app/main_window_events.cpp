// The main window's answers to the page grids' events, the assignment pop-up and the error check.
#include "app/main_window.h"

#include <limits>

#include "app/pallet_w.h"
#include "app/popupw.h"
#include "base/subr.h"
#include "blocks/error_check.h"

namespace orvel {

namespace {
constexpr int level_count = 15;
/// Pages whose references the error check walks: the speaker pages, then the other output pages.
constexpr int last_checked_page = pg_param;
} // namespace

void main_window::wire_page_events(zor_lb& grid) {
    const int page = grid.page();
    grid.ev.getlocation = [this](bool out) { return location_answer(out); };
    grid.ev.setnext = [this](bool out) { location_setnext(out); };
    grid.ev.errorout = [this](const std::string& text) { zorlb_errorout(text); };
    grid.ev.popup = [this, page](zor_lb::popup_kind type, int row, int col) {
        zorlb_popup(page, type, row, col);
    };
    grid.ev.outchange = [](int) {};
    // getref, getname and setmeterout are the document's: they read and write the configuration only.
    grid.ev.errorrun = [this] { Runerrorcheck(); };
    grid.ev.message = [this](const std::string& text) { plat().message(text, message_kind::warning); };
    grid.ev.status = [this](const std::string& text) { statusline.set_text(text); };
}

void main_window::zorlb_errorout(const std::string& text) {
    // A line from a page names no place of its own.
    if (error_places_.size() > static_cast<std::size_t>(errorlist.row_count()))
        error_places_.resize(static_cast<std::size_t>(errorlist.row_count()));
    errorlist.add_row(text);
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

void main_window::init_error_key() {
    kerror.setcolor("red");
    kerror.setcaption("Error List");
}

popupw& main_window::popup_window() {
    if (!popup_ || popup_->closed()) popup_ = std::make_unique<popupw>(*this);
    return *popup_;
}

void main_window::zorlb_popup(int page, zor_lb::popup_kind type, int row, int col) {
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
    w.pop.set_list_index(0);
    if (type == zor_lb::popup_kind::level) {
        w.window.set_title("Assign Level");
        for (int n = 0; n < level_count; ++n)
            w.pop.add_row(subr::i2str(n));
    } else if (type == zor_lb::popup_kind::insert) {
        w.window.set_title("Insert");
        auto& inserts = zorlb(pg_inserts);
        for (int r = 0; r < inserts.row_count(); ++r) {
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
    edit_history::transaction step(history_, what + caption(popsource_) + " row " + subr::str(poprow_ + 1));
    if (grid && k >= 0) {
        const std::string text = k == 0 ? std::string() : t;
        if (poptype_ == zor_lb::popup_kind::level) {
            grid->Assign_db(k > 0 ? subr::i2str(k - 1) : std::string(), poprow_, popcol_);
        } else if (poptype_ == zor_lb::popup_kind::insert) {
            grid->set_cell(poprow_, popcol_, text);
            const int last = popup_ ? popup_->pop.row_count() - 1 : 0;
            lastinsertindex_ = k >= last ? 0 : k + 1;
        }
    }
    if (popup_) popup_->close();
}

std::size_t main_window::Runerrorcheck(const clash_line_sink& each_line) {
    // The list is bounded whatever the file holds: past its limit the lines are only counted, and
    // built only for a caller that wants them all.
    std::vector<std::string> held;
    std::vector<error_place> places;
    const blocks::check_count found = doc_.check(
        [&](const blocks::check_line& line) {
            if (held.size() < error_list_limit) {
                held.push_back(line.text);
                places.push_back({line.page, line.row});
            }
            if (each_line) each_line(line.text);
        },
        each_line ? std::numeric_limits<std::size_t>::max() : error_list_limit);
    if (found.total() > held.size()) {
        const auto left_out = static_cast<long long>(found.total() - held.size());
        held.push_back("... and " + subr::str(left_out) + " more");
    }

    for (int i = 0; i <= last_checked_page; ++i)
        zorlb(i).rsterrpoint();
    error_places_ = std::move(places);
    errorlist.set_rows(std::move(held));
    kerror.setlit(found.total() > 0);
    return found.total();
}

main_window::error_place main_window::errorlist_place(int line) const {
    if (line < 0 || line >= errorlist.row_count() || static_cast<std::size_t>(line) >= error_places_.size())
        return {};
    return error_places_[static_cast<std::size_t>(line)];
}

void main_window::errorlist_Open(int line) {
    const error_place at = errorlist_place(line);
    if (at.page == blocks::port_map_page) {
        ViewPortNames();
        show_row(at.page, at.row);
        return;
    }
    if (at.page < 0 || at.page >= tab_count) return;
    // The view changes the tab (which runs TabPanel1_Change), then the page selects the row.
    show_row(at.page, at.row);
    if (auto* page = page_or_null(at.page)) page->set_selected_row(at.row);
}

} // namespace orvel
