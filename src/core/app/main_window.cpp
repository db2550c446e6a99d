/*
 * Builds the main window model, ties each control signal to its named handler, and runs start-up,
 * shutdown, the tabs, buttons and menus. The constructor wires every page grid and every control,
 * and connects the edit history so that undo and redo are shown and the title follows. The names,
 * link and pallet windows are created on first use. open() comes after construction: it lays out
 * the format keys and the names window, loads the first file, then clears the history so that
 * start-up is not undoable. The clearing and assigning handlers each wrap their work in one named
 * history transaction.
 */
#include "app/main_window.h"

#include <algorithm>

#include "base/dispatch.h"
#include "base/subr.h"
#include "pages/lbnotes.h"
#include "files/file_dialogs.h"
#include "files/recovery_store.h"
#include "link/null_link.h"
#include "link/orvel_window.h"
#include "app/pallet_w.h"
#include "app/popupw.h"
#include "app/wm_names.h"

namespace orvel {

// null_link_ is the fallback network that link_window uses when set_link was never called.
main_window::main_window(platform& plat)
    : plat_(plat), null_link_(std::make_unique<link::null_link_services>()) {
    window.set_title("Orvel Tavix2");
    for (int i = 0; i < page_count; ++i)
        wire_page_events(zorlb(i));
    // Messages from the trim list, such as why a trim was refused, go straight to the status line.
    lb_trim().status.connect([this](const std::string& text) { statusline.set_text(text); });
    notes_ = std::make_unique<lbnotes>();

    formats.init_format_keys();
    errors.init_error_key();

    // The start state matches tab 0, where TabPanel1_Change shows only the output location group
    // and no downmix group.
    GBin.set_visible(false);
    formats.GDmix.set_visible(false);
    Out_Numb_Open();
    In_Numb_Open();

    // The same version source feeds app_title, which shows only major and minor.
    auto v = plat_.version();
    // The one version of the build, as --version says it: major.minor.build.
    aversion1.set_text("Version: " + subr::str(v.major) + "." + subr::str(v.minor) + "." +
                       subr::str(v.build));

    kclearall.action.connect([this] { kclearall_Action(); });
    kclearpage.action.connect([this] { kclearpage_Action(); });
    kclearentry.action.connect([this] { kclearentry_Action(); });
    chkclash.action.connect([this] { chkclash_Action(); });
    BevelButton2.action.connect([this] { BevelButton2_Action(); });
    BevelButton3.action.connect([this] { BevelButton3_Action(); });
    BevelButton4.action.connect([this] { BevelButton4_Action(); });
    kwrite.action.connect([this] { kwrite_Action(); });
    kassignall.action.connect([this] { kassignall_Action(); });
    out_dest.change.connect([this] { out_dest_Change(); });
    in_dest.change.connect([this] { in_dest_Change(); });
    Out_Numb.text_change.connect([this] { Out_Numb_TextChange(); });
    In_Numb.text_change.connect([this] { In_Numb_TextChange(); });
    outinc.action.connect([this] { outinc_Action(); });
    outdec.action.connect([this] { outdec_Action(); });
    ininc.action.connect([this] { ininc_Action(); });
    indec.action.connect([this] { indec_Action(); });
    toutname.text_change.connect([this] { toutname_TextChange(); });
    tinname.text_change.connect([this] { tinname_TextChange(); });

    // applied shows what an undo or redo touched; changed updates the title and the recovery copy.
    history_.applied.connect([this](const edit_history::touched& t) { show_history_change(t); });
    history_.changed.connect([this] { history_changed(); });
}

main_window::~main_window() = default;

// These values are read only when link_window first creates the window, so calling this afterwards
// does not reach an existing window.
void main_window::set_link(link_services services, link_settings settings, key_tables keys) {
    link_services_.emplace(services);
    link_settings_ = std::move(settings);
    link_keys_ = std::move(keys);
}

lbnotes& main_window::lbnotes1() {
    return *notes_;
}

WM_names& main_window::names_window() {
    // Created once, with the port list as it stands at that moment.
    if (!names_) names_ = std::make_unique<WM_names>(*this, cfg_.ports());
    return *names_;
}

orvel_window& main_window::link_window() {
    if (!link_) {
        // The payloads are callbacks, so each data block is built from the configuration at the
        // moment the window asks for it, not at creation.
        link_ = std::make_unique<orvel_window>(
            plat_, cfg_.unit, link_services_ ? *link_services_ : null_link_->services(),
            link_payloads{[this] { return Orveldata5(); }, [this] { return Orvelnames5(); },
                          [this] { return Orvelnames6(); }, [this] { return palletnames(); },
                          [this] { return gettrims(); },
                          [this](blocks::data_block b) {
                              return blocks::findings_list(blocks::block_findings(cfg_, b));
                          }},
            link_settings_, link_keys_);
        // The window's fields write the unit fields themselves, typed or taken from a discovered
        // unit, outside any handler.
        auto& unit = link_->unit;
        for (auto* s : {&unit.orvelip.text_change, &unit.Tunit.text_change, &unit.lastip.changed,
                        &unit.lastname.changed})
            s->connect([this] { history_.fields_changed(); });
        // The window's open handler: bind the socket, start the timer.
        link_->open();
    }
    return *link_;
}

pallet_w& main_window::pallet_window() {
    if (!pallet_) pallet_ = std::make_unique<pallet_w>(*this);
    return *pallet_;
}

// The names window is shown, opened and hidden again so that its Open handler runs while it stays
// out of sight.
void main_window::open(const std::function<void()>& load_first) {
    formats.open();
    toutname.set_text(zorlb(pg_main_out).sname);

    auto& names = names_window();
    names.window.show();
    names.Open();
    names.window.hide();

    opened_ = true;
    show_file_state();
    formats.Updformat();
    formats.Format_init();
    // A load_first callback replaces loading the last file; the last file is then not read at all.
    if (load_first)
        dispatch(plat_, load_first);
    else
        load_last_file();
    // What start-up laid out and loaded is where undo stops, and what the file holds.
    history_.clear();
    history_.set_clean();
    window.show();
    recovery.offer_recovery();
}

bool main_window::close() {
    // A second close after the user agreed goes through without asking again.
    if (closing_) return true;
    if (!maybe_save()) return false;
    closing_ = true;
    recovery.close();
    plat_.quit();
    return true;
}

std::string main_window::app_title() const {
    auto v = plat_.version();
    return "Orvel Tavix  " + subr::str(v.major) + "." + subr::str(v.minor);
}

// Before open and with no file, the first title set in the constructor stays.
void main_window::show_file_state() {
    // The window keeps its first title until it opens or a file is loaded.
    if (!opened_ && file().empty()) return;
    // Before any file, the window keeps its plain title; "[*]" is where the view shows the marker.
    window.set_title(file().empty() ? app_title() + "[*]" : display_name() + "[*] - " + app_title());
    window.set_modified(!history_.is_clean());
}

void main_window::history_changed() {
    // History changes made during start-up loading, or once closing has begun, leave the title and
    // the recovery copy alone.
    if (!opened_ || closing_) return;
    show_file_state();
    recovery.history_changed();
}

// Tab ranges decide visibility. Tabs 0–6 show the output group, 8–12 the input group, and 13 both.
// Tabs 0–2 show the format box and the output name, tabs 8–9 the input name and cbalt, and tab 7
// the downmix and format box. For example, t=13 shows both location groups but hides the name
// fields and the format box.
void main_window::TabPanel1_Change(int t) {
    tab_ = t;
    statusline.set_text({});
    lbnotes1().Setpage(t);
    kassignall.set_visible(t == 0);
    formats.GDmix.set_visible(t == 7);

    if (t >= 0 && t <= 2) {
        formats.fmtbox.set_visible(true);
    } else if (t == 8 || t == 9) {
        // Tabs 7–9 copy the names to show according to the Alt switch before their page is
        // displayed.
        doc_.copy_shown_names(t, formats.cbalt.value());
        formats.fmtbox.set_visible(false);
    } else if (t == 7) {
        doc_.copy_shown_names(t, formats.cbalt.value());
        formats.fmtbox.set_visible(true);
    } else {
        formats.fmtbox.set_visible(false);
    }

    if (t >= 0 && t <= 6) {
        GBout.set_visible(true);
        GBin.set_visible(false);
    } else if (t >= 8 && t <= 12) {
        GBin.set_visible(true);
        GBout.set_visible(false);
    } else if (t == 13) {
        GBout.set_visible(true);
        GBin.set_visible(true);
    } else {
        GBout.set_visible(false);
        GBin.set_visible(false);
    }

    // The trim tab has no grid, so the name and format refreshes are skipped there.
    if (t != subr::t_trim) Updname();

    if (t >= 0 && t <= 2) {
        loutname.set_visible(true);
        toutname.set_visible(true);
    } else if (t == 8 || t == 9) {
        linname.set_visible(true);
        tinname.set_visible(true);
        formats.cbalt.set_visible(true);
    } else {
        loutname.set_visible(false);
        toutname.set_visible(false);
        linname.set_visible(false);
        tinname.set_visible(false);
        formats.cbalt.set_visible(false);
    }

    if (t != subr::t_trim) formats.Updformat();
}

void main_window::kclearall_Action() {
    // One undoable step; only without a history is there anything to confirm.
    if (!history_.recording() && !plat_.ask(clear_all_question)) return;
    edit_history::transaction step(history_, "Clear All");
    for (int i = 0; i < page_count; ++i)
        zorlb(i).Init();
    // Everything is cleared, bass management too: the lamp and the rows agree.
    cfg_.set_bassm(false);
    formats.Format_init();
    errors.clear();
}

void main_window::kclearpage_Action() {
    auto* p = current_page();
    // On the trim tab there is no grid, so nothing is cleared and no step is made.
    if (!p) return;
    edit_history::transaction step(history_, "Clear Page " + caption(tab_));
    p->Init();
    // A speaker page laid out afresh follows the bass-management flag that stays lit.
    if (p->speaker_page()) p->bassm(cfg_.bassm());
}

void main_window::kclearentry_Action() {
    auto* p = current_page();
    if (!p) return;
    const int row = p->selected_row();
    // The step name counts rows from one: the selected row 0 appears as "row 1".
    edit_history::transaction step(history_, "Clear Entry " + caption(tab_) + " row " + subr::str(row + 1));
    p->Clearentry(row);
}

void main_window::kassignall_Action() {
    edit_history::transaction step(history_, "Assign All");
    zorlb(pg_main_out).getunassigned();
}

void main_window::BevelButton2_Action() {
    // maybe_save comes first, so that Cancel leaves the file dialog unopened and the configuration
    // untouched.
    if (!maybe_save()) return;
    const auto path = openqztfile();
    // Only a file read whole becomes the one start-up loads.
    if (Fileload(path)) qzsr::remember_setup_file(path);
}

void main_window::BevelButton3_Action() {
    // Assign All runs as its own undo step before the save dialog, so the file holds the copied
    // names.
    kassignall_Action();
    Filesave();
}

void main_window::BevelButton4_Action() {
    names_window().window.show();
    // The edits of this visit to the port map make a step of their own.
    history_.seal();
}

void main_window::kwrite_Action() {
    // The names are copied to alt and Mini before the link window can send them.
    kassignall_Action();
    link_window().show();
}

void main_window::chkclash_Action() {
    errors.Runerrorcheck();
}

void main_window::FileOpen() {
    BevelButton2_Action();
}
// File > Save writes in place without a dialog, whereas Save As goes through the "Save File"
// button with its assign and dialog.
void main_window::FileSave() {
    save_in_place();
}
void main_window::FilesaveAs() {
    BevelButton3_Action();
}
void main_window::ViewPortNames() {
    BevelButton4_Action();
}

} // namespace orvel
