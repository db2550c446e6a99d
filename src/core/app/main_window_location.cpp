// Next-location selection: the reference check against the port map, the destination pop-ups and the
// page-name fields. The two groups' own rules are location_group's.
#include "base/subr.h"
#include "app/main_window.h"

namespace orvel {

std::int32_t main_window::Check_ref(int port, long long channel) {
    return cfg_.ports().Check_ref(port, channel);
}

void main_window::init_names() {
    const auto& map = cfg_.ports();
    in_dest.delete_all_rows();
    out_dest.delete_all_rows();
    for (int i = 0; i < map.row_count(); ++i) {
        const std::string port = map.cell(i, port_map::col_port);
        std::string in = map.cell(i, port_map::col_in_name);
        in_dest.add_row(in.empty() ? port : in);
        std::string out = map.cell(i, port_map::col_out_name);
        if (out.empty()) out = port;
        if (map.cell_check(i, port_map::col_d2a)) out = "A:" + out;
        out_dest.add_row(out);
    }
}

void main_window::toutname_TextChange() {
    // Typing a name letter by letter is one step.
    edit_history::transaction step(history_, "Rename " + caption(tab_), edit_history::join::same_name);
    if (auto* page = current_page()) page->sname = toutname.text();
}

void main_window::tinname_TextChange() {
    edit_history::transaction step(history_, "Rename " + caption(tab_), edit_history::join::same_name);
    if (auto* page = current_page()) page->sname = tinname.text();
}

void main_window::Updname() {
    auto* page = current_page();
    if (!page) return;
    // Setting the first field stores its text back into the page, so read the name once.
    const std::string name = page->sname;
    toutname.set_text(name);
    tinname.set_text(name);
}

} // namespace orvel
