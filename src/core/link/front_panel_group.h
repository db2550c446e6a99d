#pragma once
// The unit's front panel on the device-link window's second page: indicator and input keys, the SPL
// read-out, the programmable keys with their function pop-up and two banks, the knob, Dim and Mute,
// the last key event and the meter bridge. It works inside the program only: nothing here is sent.
#include <array>
#include <cstdint>
#include <memory>

#include "base/controls.h"
#include "base/qzkey.h"
#include "base/signal.h"
#include "link/link_controls.h"
#include "link/orvelkey.h"
#include "link/qzmeters.h"

namespace orvel {

class front_panel_group {
public:
    /// `keys` are the function tables the programmable keys name their functions from.
    explicit front_panel_group(key_tables keys);
    front_panel_group(const front_panel_group&) = delete;
    front_panel_group& operator=(const front_panel_group&) = delete;

    link::shape Rectangle1{"Rectangle1", false, link::white, link::black, 0};
    /// Indicator keys 0-5 and input keys 0-5: drawn, with no behaviour beyond the press ring.
    qzkey& ind1(int i) { return *ind1_.at(static_cast<std::size_t>(i)); }
    qzkey& kin(int i) { return *kin_.at(static_cast<std::size_t>(i)); }
    /// The SPL read-out.
    link::shape Rectangle2{"Rectangle2", false, link::black, link::black, 0};
    label lspl_value{"lspl_value", "80"};
    label lspl_unit{"lspl_unit", "SPL"};
    /// The programmable keys 0-15; 13 is the knob's push.
    orvelkey& ukey(int i) { return *ukey_.at(static_cast<std::size_t>(i)); }
    /// The function tables the keys and the pop-up offer.
    const key_tables& key_functions() const { return keys_; }
    /// The knob.
    link::shape Oval1{"Oval1", true, link::white, link::black, 1};
    link::shape Oval2{"Oval2", true, link::white, link::black, 3};
    qzkey kdim{"kdim", 100, 45};
    qzkey kmute{"kmute", 100, 45};
    /// The function pop-up: hidden until a right click; its top-left corner in window points.
    popup_menu pu{"pu"};
    int pu_left() const { return pu_left_; }
    int pu_top() const { return pu_top_; }
    /// Raised each time the pop-up is shown, for the view to pop it up (it may be shown already).
    signal<> pu_open;
    button kbank{"kbank", "bank"};
    /// The last key event.
    label Lkbd{"Lkbd"};
    qzmeters qzmeters1{"qzmeters1"};

    /// Index of the key whose function pop-up is open.
    std::int32_t kindex() const { return kindex_; }
    /// Bank B of the first eight programmable keys shown.
    bool bank() const { return bank_; }

    void ukey_knobdown(int index, int n);
    void ukey_knobup(int index, int n);
    void ukey_pagedown(int index, int n);
    void ukey_pageup(int index, int n);
    void ukey_userdown(int index, int n);
    void ukey_userup(int index, int n);
    void ukey_rightclick(int index);
    /// Fills the pop-up with key i's table, its bank-A function selected, and shows it.
    void enabpopup(int i);
    void pu_Change();
    /// The user's choice of entry i: runs pu_Change even when i is already the selected entry.
    void pu_choose(int i);
    /// The pop-up closed without a choice.
    void pu_dismiss();
    void kbank_Action();
    void kdim_open1();
    void kdim_action();
    void kmute_open1();
    void kmute_action();
    void Rectangle1_Open();

private:
    std::int32_t kindex_ = 0;
    bool bank_ = false;
    int pu_left_ = 0;
    int pu_top_ = 0;
    std::array<std::unique_ptr<qzkey>, 6> ind1_;
    std::array<std::unique_ptr<qzkey>, 6> kin_;
    key_tables keys_;
    std::array<std::unique_ptr<orvelkey>, ukey_count> ukey_;
};

} // namespace orvel
