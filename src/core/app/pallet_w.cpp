#include "app/pallet_w.h"

#include "base/subr.h"
#include "app/main_window.h"

namespace orvel {

const std::vector<pallet_format>& pallet_formats() {
    // clang-format off
    static const std::vector<pallet_format> formats{
        {"Empty", "", {}},
        {"Mono", "Mono", {"Center"}},
        {"Stereo", "Stereo", {"left", "Right"}},
        {"LCRS", "LCRS", {"left", "Right", "Center", "Surround"}},
        {"Imax", "IMAX", {"left", "Right", "Center", "Top", "Ls", "Rs"}},
        {"5.1", "5.1", {"left", "Right", "Center", "SUB 1", "Ls", "Rs"}},
        {"7.1", "7.1", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb"}},
        {"2.1", "2.1", {"left", "Right", "SUB 1"}},
        {"2.2", "2.2", {"left", "Right", "SUB 1", "SUB 2"}},
        {"5.2", "5.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "SUB 2"}},
        {"7.2", "7.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb", "SUB 2"}},
        {"7.1.2", "7.1.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb", "Ltop", "Rtop"}},
        {"7.1.4", "7.1.4", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb",
                            "LtopF", "RtopF", "LtopB", "RtopB"}},
        {"9.1.2", "9.1.2", {"left", "Right", "Center", "SUB 1", "Ls", "Rs", "Lb", "Rb",
                            "Ltop", "Rtop", "Lwide", "Rwide"}},
    };
    // clang-format on
    return formats;
}

pallet_w::pallet_w(main_window& owner) : owner_(owner) {
    window.set_title("Add to Pallet");
    for (const auto& f : pallet_formats())
        palletfmt.add_row(f.item);
    palletfmt.set_list_index(default_format);
    kok.action.connect([this] { kok_Action(); });
    kcancel.action.connect([this] { kcancel_Action(); });
}

void pallet_w::open_for(int row) {
    owner_.set_poprow(row);
    const point mouse = owner_.plat().popup_position();
    left = mouse.x;
    top = mouse.y;
    placed();
    palletname.set_text("");
    window.show();
}

void pallet_w::kok_Action() {
    if (palletname.text().empty()) {
        owner_.plat().message("Define Input Name", message_kind::warning);
        return;
    }
    owner_.palletclose(palletname.text(), palletfmt.list_index());
    close();
}

void pallet_w::kcancel_Action() {
    close();
}

void pallet_w::close() {
    window.hide();
    palletname.set_text("");
    palletfmt.set_list_index(default_format);
}

// The main window's side of the dialog: the entry's first row gets its format number, name and format
// text, and each of its rows the name of its channel. Nothing else of the page is touched.
void main_window::palletclose(const std::string& name, std::int32_t n) {
    const auto& pallets = pallet_formats();
    if (n <= 0 || n >= static_cast<std::int32_t>(pallets.size())) return;
    const auto& f = pallets[static_cast<std::size_t>(n)];
    auto& page = zorlb(pg_pallet);
    const int r = poprow_;
    edit_history::transaction step(history_, "Pallet Entry " + name);
    // An entry that runs past the last row stops at the missing row with an out-of-range error; the
    // cells written before it stay.
    page.set_cell(r, col_pallet_fmt, subr::str(n));
    page.set_cell(r, col_pallet_name, name);
    page.set_cell(r, col_pallet_format, f.format_text);
    for (std::size_t i = 0; i < f.channels.size(); ++i)
        page.set_cell(r + static_cast<int>(i), col_pallet_chan_name, f.channels[i]);
}

} // namespace orvel
