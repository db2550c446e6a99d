/*
 * Gives each front-panel key its role and factory function from its index, names it from the
 * shared key tables, and turns the base key's open, press and release events into the window's
 * signals. On open a key takes its factory function in both banks, then captions it. A press
 * toggles the key and raises its role's down signal with its function. The release raises the
 * matching up signal, unless the press was a context click, which raises rightclick instead and
 * swallows its release. Only keys below bank_keys switch banks.
 */
#include "link/orvelkey.h"

#include <array>

#include "base/subr.h"

namespace orvel {

namespace {
// One factory function number per key index, 0 to 15.
constexpr std::array<std::int32_t, ukey_count> factory = {27, 29, 24, 5, 18, 28, 25, 19,
                                                          7,  9,  12, 2, 1,  0,  5,  4};
} // namespace

key_role role_of(int index) {
    // Any index not named here, negative or past 15 included, counts as a user key.
    if (index == 13) return key_role::knob;
    if (index == 12 || index == 14 || index == 15) return key_role::page;
    return key_role::user;
}

void key_tables::fill() {
    kknob = {"Mute", "Dim", "Cal-A", "Cal=B", "A/B Sel", "U-Bank", "GPO-3", "Mono", "Speaker"};
    kpage = {"Off", "Cues Pg", "In/Out Pg", "I/P Sel", "Spk Solo", "Spk Mute", "U.Bank", "Sel. Page"};
    kuser = {"Off",     "H/P",       "S.L/S",    "SLS A/B",  "I/P Inc",  "I/P Sel",    "Sum",
             "Speaker", "Spk.Solo",  "Spk.Mute", "A/B Sel",  "AutoT/B",  "GPO-3",      "Defeat",
             "Cues Pg", "In/Out Pg", "Main L/S", "Alt L/S",  "Mini L/S", "T/B 1",      "T/B 2",
             "T/B 1x",  "T/B 2x",    "Listen 1", "Listen 2", "Cal A",    "Cal B",      "U.Bank",
             "Mono",    "Stereo",    "5.1",      "7.1",      "U-Sur",    "Meter Cues", "St.Down",
             "DownMix", "L-R",       "Swap L/R", "MicLine",  "Bass-X",   "LFE +10",    "Insert"};
}

const std::vector<std::string>& key_tables::table_of(key_role role) const {
    switch (role) {
    case key_role::knob:
        return kknob;
    case key_role::page:
        return kpage;
    case key_role::user:
        break;
    }
    // Reached for user keys and for any role value outside the three enumerators.
    return kuser;
}

std::int32_t factory_function(int index) {
    // at() throws std::out_of_range for an index outside 0 to 15.
    return factory.at(static_cast<std::size_t>(index));
}

orvelkey::orvelkey(int index, const key_tables& tables, int width, int height)
    : qzkey("ukey" + subr::str(index), width, height), index_(index), tables_(tables) {
    offcolor = panel_key_off;
    litcolor = panel_key_lit;
    open1.connect([this] { key_open1(); });
    mousedown1.connect([this](bool c) { key_mousedown1(c); });
    mouseup1.connect([this](int, int) { key_mouseup1(); });
}

void orvelkey::settag(std::int32_t n) {
    if (n == Tag) return;
    Tag = n;
    tag2caption();
}

void orvelkey::settag2(std::int32_t n) {
    if (n == tag2) return;
    tag2 = n;
    // While bank A is shown the caption names Tag, so a new tag2 needs no renaming.
    if (bank) tag2caption();
}

void orvelkey::setbank(bool b) {
    if (index_ < bank_keys) {
        if (b == bank) return;
        bank = b;
        offcolor = b ? bank_b_off : panel_key_off;
        tag2caption();
        Invalidate();
    } else if (bank) {
        bank = false;
        offcolor = panel_key_off;
        Invalidate();
    }
}

void orvelkey::setfactory() {
    settag(factory_function(index_));
    // Assigned directly, not through settag2, so both banks start equal without a second caption
    // change.
    tag2 = Tag;
}

std::int32_t orvelkey::current_function() const {
    // E.g. a user key with bank set, Tag 24 and tag2 5 carries 5; a page or knob key always
    // carries Tag.
    return role() == key_role::user && bank ? tag2 : Tag;
}

void orvelkey::tag2caption() {
    const auto& names = table();
    const std::int32_t n = current_function();
    // Only the tables' own entries can be chosen; a number outside (or tables not yet filled, as in a
    // headless run) leaves the key without a name rather than failing its window.
    if (n < 0 || static_cast<std::size_t>(n) >= names.size()) {
        setcaption({});
        return;
    }
    setcaption(names[static_cast<std::size_t>(n)]);
}

void orvelkey::key_open1() {
    setfactory();
    // Needed because settag skips the caption when Tag already held the factory number.
    tag2caption();
    open2();
}

void orvelkey::key_mousedown1(bool context_click) {
    // Kept for the release, which must know whether this press opened the pop-up.
    context_press_ = context_click;
    if (context_click) {
        rightclick();
        return;
    }
    Togkey();
    switch (role()) {
    case key_role::knob:
        knobdown(Tag);
        break;
    case key_role::page:
        pagedown(Tag);
        break;
    case key_role::user:
        // A user key reports its bank's function; knob and page keys report Tag.
        userdown(current_function());
        break;
    }
}

void orvelkey::key_mouseup1() {
    // The release that ends a context click belongs to the pop-up it opened: no up event.
    if (context_press_) {
        context_press_ = false;
        return;
    }
    switch (role()) {
    case key_role::knob:
        knobup(Tag);
        break;
    case key_role::page:
        pageup(Tag);
        break;
    case key_role::user:
        userup(current_function());
        break;
    }
}

} // namespace orvel
