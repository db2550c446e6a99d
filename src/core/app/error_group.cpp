// The error check of the main window and its list.
#include "app/error_group.h"

#include <limits>

#include "base/subr.h"
#include "blocks/error_check.h"
#include "app/main_window.h"

namespace orvel {

namespace {
/// Pages whose references the error check walks: the speaker pages, then the other output pages.
constexpr int last_checked_page = pg_param;
} // namespace

error_group::error_group(main_window& owner) : owner_(owner) {}

void error_group::zorlb_errorout(const std::string& text) {
    // A line from a page names no place of its own.
    if (error_places_.size() > static_cast<std::size_t>(errorlist.row_count()))
        error_places_.resize(static_cast<std::size_t>(errorlist.row_count()));
    errorlist.add_row(text);
}

void error_group::init_error_key() {
    kerror.setcolor("red");
    kerror.setcaption("Error List");
}

std::size_t error_group::Runerrorcheck(const clash_line_sink& each_line) {
    // The list is bounded whatever the file holds: past its limit the lines are only counted, and
    // built only for a caller that wants them all.
    std::vector<std::string> held;
    std::vector<error_place> places;
    const blocks::check_count found = owner_.doc().check(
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
        owner_.zorlb(i).rsterrpoint();
    error_places_ = std::move(places);
    errorlist.set_rows(std::move(held));
    kerror.setlit(found.total() > 0);
    return found.total();
}

error_group::error_place error_group::errorlist_place(int line) const {
    if (line < 0 || line >= errorlist.row_count() || static_cast<std::size_t>(line) >= error_places_.size())
        return {};
    return error_places_[static_cast<std::size_t>(line)];
}

void error_group::errorlist_Open(int line) {
    const error_place at = errorlist_place(line);
    if (at.page == blocks::port_map_page) {
        owner_.ViewPortNames();
        show_row(at.page, at.row);
        return;
    }
    if (at.page < 0 || at.page >= tab_count) return;
    // The view changes the tab (which runs TabPanel1_Change), then the page selects the row.
    show_row(at.page, at.row);
    if (auto* page = owner_.page_or_null(at.page)) page->set_selected_row(at.row);
}

void error_group::clear() {
    errorlist.delete_all_rows();
    error_places_.clear();
}

} // namespace orvel
