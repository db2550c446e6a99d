// Surround formats, bass management and the downmix group of the main window.
#include "app/main_window.h"

#include <algorithm>

#include "base/subr.h"
#include "formats/cue_names.h"
#include "formats/downmix.h"
#include "formats/surround_formats.h"
#include "link/orvel_window.h"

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

void main_window::init_format_keys() {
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
    cfg_.bassm_changed.connect([this] { kbassm.setlit(cfg_.bassm()); });

    cbalt.action.connect([this] { cbalt_Action(); });

    // The start selection is laid before the handler is connected: at start the "Param" page has no
    // format yet, and the start-up defaults come from Format_init.
    popdmix.delete_all_rows();
    for (const char* target : formats::downmix_targets)
        popdmix.add_row(target);
    popdmix.set_list_index(formats::default_downmix_target);
    cfg_.dmix_target = popdmix.list_index();
    popdmix.change.connect([this] {
        // Showing an undone target only mirrors it: the page already holds its gains.
        if (showing_history_) return;
        // The pop-up set back to the target after a refusal: nothing changes.
        if (popdmix.list_index() == cfg_.dmix_target) return;
        // Without a format the target is refused: the pop-up shows the target in use again, and
        // nothing was changed, so there is no step.
        if (zorlb(pg_param).format < 0) {
            popdmix_Change();
            popdmix.set_list_index(cfg_.dmix_target);
            return;
        }
        edit_history::transaction step(history_, "Down Mix " + popdmix.text());
        cfg_.dmix_target = popdmix.list_index();
        popdmix_Change();
    });
}

void main_window::kformat_action(int key) {
    auto* p = current_page();
    if (!p || key == p->format) return;
    edit_history::transaction step(history_, std::string("Format ") + formats::format_caption(key) + " " +
                                                 caption(tab_));
    p->format = key;
    Updformat();
    SetFmtarray(key);
    if (current_tab() == pg_param) {
        Upddownmix();
        Upddownstereo(formats::col_stereo_left, formats::col_stereo_right);
    }
}

void main_window::SetFmtarray(int format) {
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

    if (!names_page(current_tab())) return;
    auto& p = zorlb(current_tab());
    // On "Param" columns 5 and 6 hold gains, not meter and source names: only the name is written there.
    const bool gains = current_tab() == pg_param;
    zor_lb::batch hold(p);
    for (int i = 0; i < formats::slot_count && i < p.row_count(); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        p.set_cell(i, 0, sformat_[slot]);
        if (gains) continue;
        p.set_cell(i, 6, "Sum " + smformat_[slot]);
        p.set_cell(i, 5, smformat_[slot]);
    }
}

void main_window::Set51() {
    if (sformat_.size() < name_slots) sformat_.resize(name_slots);
    if (smformat_.size() < name_slots) smformat_.resize(name_slots);
    for (const auto& s : formats::set51()) {
        sformat_[static_cast<std::size_t>(s.slot)] = s.name;
        smformat_[static_cast<std::size_t>(s.slot)] = s.meter;
    }
}

void main_window::Set71() {
    Set51();
    for (const auto& s : formats::set71_extra()) {
        sformat_[static_cast<std::size_t>(s.slot)] = s.name;
        smformat_[static_cast<std::size_t>(s.slot)] = s.meter;
    }
}

void main_window::Updformat() {
    light_format_keys();
    link_window().window.hide();
}

void main_window::kbassm_action() {
    edit_history::transaction step(history_, "Bass Management");
    cfg_.set_bassm(!cfg_.bassm());
}

void main_window::Updbassm() {
    cfg_.Updbassm();
}

void main_window::Updmeter(int t) {
    doc_.copy_output_names(t, cbalt.value());
}

void main_window::cbalt_Action() {
    edit_history::transaction step(history_, cbalt.value() ? "Names from Alt Out" : "Names from Main Out");
    if (current_tab() == pg_main_in || current_tab() == pg_alt_in) Updmeter(current_tab());
}

void main_window::popdmix_Change() {
    if (zorlb(pg_param).format < 0) {
        plat().message("Set Format", message_kind::warning);
        return;
    }
    Upddownmix();
    Upddownstereo(formats::col_stereo_left, formats::col_stereo_right);
}

void main_window::Upddownmix() {
    auto& param = zorlb(pg_param);
    formats::lay_downmix(param, param.format, cfg_.dmix_target);
}

void main_window::Upddownstereo(int left, int right) {
    auto& param = zorlb(pg_param);
    formats::lay_stereo(param, param.format, left, right);
}

void main_window::Upddown51() {
    auto& param = zorlb(pg_param);
    formats::lay_51(param, param.format);
}

void main_window::Format_init() {
    Upddownmix();
    Upddownstereo(formats::col_stereo_left, formats::col_stereo_right);
}

void main_window::checkextranames() {
    formats::checkextranames(zorlb(pg_cue_out), zorlb(pg_cue_in));
}

} // namespace orvel
