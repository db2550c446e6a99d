/*
 * Builds the unit's front panel: six ind1 keys, six kin keys, the programmable keys, Dim, Mute and
 * the meters, each placed by the layout entry of its name and opened in that order. The
 * programmable keys report knob, page and user presses as text in Lkbd. A right-click opens the
 * pop-up list pu under the key with that key's function table, and a row chosen there becomes the
 * key's tag. kindex_ links enabpopup to pu_Change, so a choice always goes to the last key
 * right-clicked. The bank key flips the first bank_keys keys together.
 */
#include "link/front_panel_group.h"

#include "base/subr.h"
#include "link/panel_layout.h"

namespace orvel {

namespace {

constexpr link::colour panel_grey{127, 127, 127};

void place(qzkey& k) {
    // Bounds come from the layout table by key name, so each key's name must match an entry there.
    const auto& p = panel_place_of(k.name());
    k.set_bounds(p.left, p.top, p.width, p.height);
}

// Every drawn key on the panel shares the panel's colours.
void panel_colours(qzkey& k) {
    k.offcolor = panel_key_off;
    k.litcolor = panel_key_lit;
}

} // namespace

front_panel_group::front_panel_group(key_tables keys) : keys_(std::move(keys)) {
    pu.set_visible(false);
    for (int i = 0; i < 6; ++i) {
        // These names, ind1_0 to ind1_5 and kin0 to kin5, are the ones place looks up.
        ind1_[static_cast<std::size_t>(i)] = std::make_unique<qzkey>("ind1_" + subr::str(i));
        kin_[static_cast<std::size_t>(i)] = std::make_unique<qzkey>("kin" + subr::str(i));
    }
    for (int i = 0; i < ukey_count; ++i) {
        auto key = std::make_unique<orvelkey>(i, keys_);
        // Each handler gets the key's index, bound here, together with the number the key reports.
        key->knobdown.connect([this, i](int n) { ukey_knobdown(i, n); });
        key->knobup.connect([this, i](int n) { ukey_knobup(i, n); });
        key->pagedown.connect([this, i](int n) { ukey_pagedown(i, n); });
        key->pageup.connect([this, i](int n) { ukey_pageup(i, n); });
        key->userdown.connect([this, i](int n) { ukey_userdown(i, n); });
        key->userup.connect([this, i](int n) { ukey_userup(i, n); });
        key->rightclick.connect([this, i] { ukey_rightclick(i); });
        ukey_[static_cast<std::size_t>(i)] = std::move(key);
    }
    kdim.open1.connect([this] { kdim_open1(); });
    kdim.action.connect([this] { kdim_action(); });
    kmute.open1.connect([this] { kmute_open1(); });
    kmute.action.connect([this] { kmute_action(); });
    pu.change.connect([this] { pu_Change(); });
    kbank.action.connect([this] { kbank_Action(); });

    // Opening, in the panel's order: every key takes its caption size from its height as it opens, and
    // the programmable keys take their factory functions.
    Rectangle1_Open();
    for (auto& k : ind1_) {
        panel_colours(*k);
        k->caption = "Caption";
        place(*k);
        k->Event_Open();
    }
    for (auto& k : kin_) {
        panel_colours(*k);
        k->caption = "Caption";
        place(*k);
        k->Event_Open();
    }
    // The programmable keys do not take the panel colours.
    for (auto& k : ukey_) {
        place(*k);
        k->Event_Open();
    }
    for (qzkey* k : {&kdim, &kmute}) {
        panel_colours(*k);
        place(*k);
        k->Event_Open();
    }
    // The meters are placed from the same table, by their own name.
    const auto& m = panel_place_of(qzmeters1.name());
    qzmeters1.set_bounds(m.left, m.top, m.width, m.height);
    qzmeters1.Event_Open();
}

void front_panel_group::Rectangle1_Open() {
    Rectangle1.set_fill(panel_grey);
}

void front_panel_group::ukey_knobdown(int, int n) {
    Lkbd.set_text("knob down " + subr::str(n));
}

void front_panel_group::ukey_knobup(int, int n) {
    Lkbd.set_text("knob up " + subr::str(n));
}

void front_panel_group::ukey_pagedown(int, int n) {
    Lkbd.set_text("Pkey down " + subr::str(n));
}

void front_panel_group::ukey_pageup(int, int n) {
    // The unit's own text, leading space and all.
    Lkbd.set_text(" PKey up " + subr::str(n));
}

void front_panel_group::ukey_userdown(int, int n) {
    Lkbd.set_text("UKey Dwn " + subr::str(n));
}

void front_panel_group::ukey_userup(int, int n) {
    Lkbd.set_text("UKey Up " + subr::str(n));
}

void front_panel_group::ukey_rightclick(int index) {
    const orvelkey& k = ukey(index);
    pu_left_ = k.left;
    // The pop-up opens at the key's left edge, just under the key. For example, a key with top 40
    // and height 30 gives a pop-up top of 70.
    pu_top_ = k.top + k.height();
    enabpopup(index);
}

void front_panel_group::enabpopup(int i) {
    pu.delete_all_rows();
    // Remembered so that pu_Change knows which key the chosen row goes to.
    kindex_ = i;
    const orvelkey& k = ukey(i);
    for (const auto& name : k.table())
        pu.add_row(name);
    // Always the bank-A function, also while bank B is shown.
    pu.set_list_index(k.Tag);
    pu.set_visible(true);
    pu_open();
}

void front_panel_group::pu_Change() {
    // Emptying the pop-up also raises Change, with nothing chosen.
    const int chosen = pu.list_index();
    // Nothing chosen leaves the pop-up open and the key's tag unchanged.
    if (chosen < 0) return;
    ukey(kindex_).settag(chosen);
    pu.set_visible(false);
}

void front_panel_group::pu_choose(int i) {
    // Choosing the row already selected is applied by calling pu_Change directly. Any other row is
    // set as the index, and the Change handler connected in the constructor applies it.
    if (i == pu.list_index())
        pu_Change();
    else
        pu.set_list_index(i);
}

void front_panel_group::pu_dismiss() {
    pu.set_visible(false);
}

void front_panel_group::kbank_Action() {
    bank_ = !bank_;
    // Only the first bank_keys programmable keys switch bank, and all of them follow the one
    // shared flag.
    for (int i = 0; i < bank_keys; ++i)
        ukey(i).setbank(bank_);
}

void front_panel_group::kdim_open1() {
    // Runs on open1 and sets the key's caption and colour.
    kdim.setcaption("Dim");
    kdim.setcolor("Red");
}

void front_panel_group::kdim_action() {
    // Each press flips the key between on and off.
    kdim.Togkey();
}

void front_panel_group::kmute_open1() {
    kmute.setcaption("Mute");
    kmute.setcolor("Red");
}

void front_panel_group::kmute_action() {
    kmute.Togkey();
}

} // namespace orvel
