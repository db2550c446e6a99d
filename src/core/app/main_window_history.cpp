// Undo and redo from the main window, and how the window shows their result.
#include "link/orvel_window.h"
#include "app/main_window.h"

namespace orvel {

bool main_window::undo() {
    return history_.undo();
}

bool main_window::redo() {
    return history_.redo();
}

std::string main_window::caption(int page) {
    if (page < 0 || page >= tab_count) return {};
    return tab_captions[static_cast<std::size_t>(page)];
}

// The grids, the port map and the trim list have told their views already. What is left are the
// controls that mirror plain fields. None of the handlers that lay pages out runs here: the
// configuration is already as it was, and the history records nothing while it is shown (a control
// that writes its text back writes the same text).
void main_window::show_history_change(const edit_history::touched& t) {
    const bool was = showing_history_;
    showing_history_ = true;
    edit_history::pause quiet(history_);
    try {
        formats.light_format_keys();
        Updname();
        formats.popdmix.set_list_index(cfg_.dmix_target);
        if (t.ports) {
            const int out = out_dest.list_index();
            const int in = in_dest.list_index();
            init_names();
            out_dest.set_list_index(out);
            in_dest.set_list_index(in);
        }
        if (t.flags && has_link_window()) {
            // Copies first: each control writes itself back into the unit fields.
            const auto address = cfg_.unit.address;
            const auto name = cfg_.unit.name;
            link_window().unit_fields_read();
            link_window().unit.orvelip.set_text(address);
            link_window().unit.Tunit.set_text(name);
        }
        if (!t.pages.none()) errors.Runerrorcheck();
    } catch (...) {
        showing_history_ = was;
        throw;
    }
    showing_history_ = was;
}

} // namespace orvel
