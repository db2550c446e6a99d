// Surround formats, bass management and the downmix group of the main window.
#include "app/format_group.h"

#include <algorithm>

#include "base/subr.h"
#include "formats/cue_names.h"
#include "formats/downmix.h"
#include "formats/surround_formats.h"
#include "link/orvel_window.h"
#include "app/main_window.h"

namespace orvel {

namespace {

// Geometry of the drawn keys inside their group boxes: the format keys in two rows of six.
constexpr int key_width = 52;
constexpr int key_height = 30;
constexpr int key_gap = 4;
constexpr int key_margin_left = 8;
constexpr int key_margin_top = 20;
constexpr int keys_per_row = 6;

// "Bass M." sits at the right-hand end of the "Next Ouput Location" group.
constexpr int bassm_left = 330;
constexpr int bassm_top = 20;
constexpr int bassm_width = 60;

constexpr std::size_t name_slots = 17;

bool names_page(int tab) {
    return (tab >= pg_main_out && tab <= pg_mini) || tab == pg_param;
}

} // namespace

format_group::format_group(main_window& owner) : owner_(owner) {
    for (std::size_t i = 0; i < kformat.size(); ++i)
        kformat[i] = qzkey("kformat" + subr::str(static_cast<long long>(i)));
}

void format_group::open() {
    for (std::size_t i = 0; i < name_slots; ++i) {
        sformat_.emplace_back();
        smformat_.emplace_back();
    }
}

void format_group::light_format_keys() {
    const auto* p = owner_.current_page();
    const int f = p ? p->format : -1;
    for (std::size_t i = 0; i < kformat.size(); ++i)
        kformat[i].setlit(static_cast<int>(i) == f);
}

void format_group::init_format_keys() {
    for (int i = 0; i < static_cast<int>(kformat.size()); ++i) {
        auto& key = kformat[static_cast<std::size_t>(i)];
        key.set_size(key_width, key_height);
        key.left = key_margin_left + (i % keys_per_row) * (key_width + key_gap);
        key.top = key_margin_top + (i / keys_per_row) * (key_height + key_gap);
        key.help = "Set Track Names";
        key.setcaption(formats::format_caption(i));
        key.open1.connect([&key, i] { key.setcaption(formats::format_caption(i)); });
        key.action.connect([this, i] { kformat_action(i); });
    }

    kbassm.set_size(bassm_width, key_height);
    kbassm.left = bassm_left;
    kbassm.top = bassm_top;
    kbassm.help = "Enable Surround Bass Management";
    kbassm.setcaption("Bass M.");
    kbassm.open1.connect([this] { kbassm.setcaption("Bass M."); });
    kbassm.action.connect([this] { kbassm_action(); });
    // The key shows the configuration's flag, however it was set (the key, a loaded file).
    owner_.cfg_.bassm_changed.connect([this] { kbassm.setlit(owner_.cfg_.bassm()); });

    cbalt.action.connect([this] { cbalt_Action(); });

    // The start selection is laid before the handler is connected: at start the "Param" page has no
    // format yet, and the start-up defaults come from Format_init.
    popdmix.delete_all_rows();
    for (const char* target : formats::downmix_targets)
        popdmix.add_row(target);
    popdmix.set_list_index(formats::default_downmix_target);
    owner_.cfg_.dmix_target = popdmix.list_index();
    popdmix.change.connect([this] {
        // Showing an undone target only mirrors it: the page already holds its gains.
        if (owner_.showing_history_) return;
        // The pop-up set back to the target after a refusal: nothing changes.
        if (popdmix.list_index() == owner_.cfg_.dmix_target) return;
        // Without a format the target is refused: the pop-up shows the target in use again, and
        // nothing was changed, so there is no step.
        if (owner_.zorlb(pg_param).format < 0) {
            popdmix_Change();
            popdmix.set_list_index(owner_.cfg_.dmix_target);
            return;
        }
        edit_history::transaction step(owner_.history_, "Down Mix " + popdmix.text());
        owner_.cfg_.dmix_target = popdmix.list_index();
        popdmix_Change();
    });
}

void format_group::kformat_action(int key) {
    auto* p = owner_.current_page();
    if (!p || key == p->format) return;
    edit_history::transaction step(owner_.history_, std::string("Format ") + formats::format_caption(key) +
                                                        " " + owner_.caption(owner_.tab_));
    p->format = key;
    Updformat();
    SetFmtarray(key);
    if (owner_.current_tab() == pg_param) {
        Upddownmix();
        Upddownstereo(formats::col_stereo_left, formats::col_stereo_right);
    }
}

void format_group::SetFmtarray(int format) {
    if (sformat_.size() < name_slots) sformat_.resize(name_slots);
    if (smformat_.size() < name_slots) smformat_.resize(name_slots);
    for (std::size_t i = 0; i < name_slots; ++i) {
        sformat_[i].clear();
        smformat_[i].clear();
    }

    auto names = formats::names_of(format);
    if (names.base == formats::base_set::set51) Set51();
    if (names.base == formats::base_set::set71) Set71();
    for (const auto& s : names.own) {
        sformat_[static_cast<std::size_t>(s.slot)] = s.name;
        smformat_[static_cast<std::size_t>(s.slot)] = s.meter;
    }

    if (!names_page(owner_.current_tab())) return;
    auto& p = owner_.zorlb(owner_.current_tab());
    // On "Param" columns 5 and 6 hold gains, not meter and source names: only the name is written there.
    const bool gains = owner_.current_tab() == pg_param;
    zor_lb::batch hold(p);
    for (int i = 0; i < formats::slot_count && i < p.row_count(); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        p.set_cell(i, 0, sformat_[slot]);
        if (gains) continue;
        p.set_cell(i, 6, "Sum " + smformat_[slot]);
        p.set_cell(i, 5, smformat_[slot]);
    }
}

void format_group::Set51() {
    if (sformat_.size() < name_slots) sformat_.resize(name_slots);
    if (smformat_.size() < name_slots) smformat_.resize(name_slots);
    for (const auto& s : formats::set51()) {
        sformat_[static_cast<std::size_t>(s.slot)] = s.name;
        smformat_[static_cast<std::size_t>(s.slot)] = s.meter;
    }
}

void format_group::Set71() {
    Set51();
    for (const auto& s : formats::set71_extra()) {
        sformat_[static_cast<std::size_t>(s.slot)] = s.name;
        smformat_[static_cast<std::size_t>(s.slot)] = s.meter;
    }
}

void format_group::Updformat() {
    light_format_keys();
    owner_.link_window().window.hide();
}

void format_group::kbassm_action() {
    edit_history::transaction step(owner_.history_, "Bass Management");
    owner_.cfg_.set_bassm(!owner_.cfg_.bassm());
}

void format_group::Updbassm() {
    owner_.cfg_.Updbassm();
}

void format_group::Updmeter(int t) {
    owner_.doc_.copy_output_names(t, cbalt.value());
}

void format_group::cbalt_Action() {
    edit_history::transaction step(owner_.history_,
                                   cbalt.value() ? "Names from Alt Out" : "Names from Main Out");
    if (owner_.current_tab() == pg_main_in || owner_.current_tab() == pg_alt_in)
        Updmeter(owner_.current_tab());
}

void format_group::popdmix_Change() {
    if (owner_.zorlb(pg_param).format < 0) {
        owner_.plat().message("Set Format", message_kind::warning);
        return;
    }
    Upddownmix();
    Upddownstereo(formats::col_stereo_left, formats::col_stereo_right);
}

void format_group::Upddownmix() {
    auto& param = owner_.zorlb(pg_param);
    formats::lay_downmix(param, param.format, owner_.cfg_.dmix_target);
}

void format_group::Upddownstereo(int left, int right) {
    auto& param = owner_.zorlb(pg_param);
    formats::lay_stereo(param, param.format, left, right);
}

void format_group::Upddown51() {
    auto& param = owner_.zorlb(pg_param);
    formats::lay_51(param, param.format);
}

void format_group::Format_init() {
    Upddownmix();
    Upddownstereo(formats::col_stereo_left, formats::col_stereo_right);
}

void format_group::checkextranames() {
    formats::checkextranames(owner_.zorlb(pg_cue_out), owner_.zorlb(pg_cue_in));
}

} // namespace orvel
