#pragma once
// The main window model: fifteen page tabs over fourteen page grids, the trim list, the notes, the error
// list, the format keys, the downmix group and the two next-location groups. Handlers are named
// control + "_" + event; the view forwards its events to them and mirrors the control objects.
//
// The control groups are classes of their own, owned here: the format keys (format_group.h), the
// error check (error_group.h), the recovery copies (recovery_group.h) and the two next-location groups
// (location_group.h). The window's own members live in: main_window.cpp (construction, the link
// settings, start-up and shutdown, tabs, buttons and menus, the secondary windows, the title),
// main_window_history.cpp (undo and redo, and showing what they changed), main_window_location.cpp
// (next location), main_window_events.cpp (the grids' events, the assignment pop-up),
// main_window_files.cpp (loading, saving, recent files and their questions), main_window_blocks.cpp
// (data blocks) and pallet_w.cpp (`palletclose`, beside the pallet dialog that calls it). The
// sections below say which.
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/controls.h"
#include "base/platform.h"
#include "base/qzkey.h"
#include "pages/clash_sweep.h"
#include "pages/configuration.h"
#include "pages/edit_history.h"
#include "pages/page_titles.h"
#include "document/document.h"
#include "link/link_services.h"
#include "link/link_settings.h"
#include "link/orvelkey.h"
#include "app/error_group.h"
#include "app/format_group.h"
#include "app/location_group.h"
#include "app/recovery_group.h"

namespace orvel {

namespace link {
struct null_link_services;
}
class WM_names;
class orvel_window;
class pallet_w;
class popupw;
class lbnotes;

class main_window {
public:
    explicit main_window(platform& plat);
    ~main_window();
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;

    // --- what the window runs on and holds (main_window.cpp) ---
    platform& plat() { return plat_; }

    /// The network the device-link window runs on, its settings and the key-function tables of its front
    /// panel (filled at the editor's start-up); before the window is first used. Without it the window
    /// has no network (its socket never binds) and its panel keys name no functions.
    void set_link(link_services services, link_settings settings, key_tables keys = {});

    /// The document the window shows: the configuration, its history and its file.
    document& doc() { return doc_; }
    const document& doc() const { return doc_; }
    /// What a setup file holds: pages, trims, port map, bass management, downmix target, unit fields.
    configuration& cfg() { return cfg_; }
    const configuration& cfg() const { return cfg_; }

    // --- undo and redo (main_window_history.cpp) ---
    /// Every change to the configuration, step by step. The handlers below name their steps.
    edit_history& history() { return history_; }
    /// Undo or redo one step and show the configuration as it now is; false when there was none.
    bool undo();
    bool redo();

    // --- pages (forwards to the configuration) ---
    /// The grid of page i; throws std::out_of_range for an index without a grid (14 and above).
    zor_lb& zorlb(int i) { return cfg_.zorlb(i); }
    /// The grid of page i, or nullptr when that tab has none.
    zor_lb* page_or_null(int i) { return cfg_.page_or_null(i); }
    /// The grid of the current tab, or nullptr on "Trims".
    zor_lb* current_page() { return page_or_null(tab_); }
    int current_tab() const { return tab_; }

    // --- the window itself: title, modified marker, shown or hidden ---
    window_state window;

    // --- start-up and shutdown (main_window.cpp) ---
    /// Lays the window out, loads the first file and shows the window; then offers any recovery copy
    /// an editor left behind. The first file is the one used last, unless `load_first` loads another
    /// (a file named on the command line: then the one used last is not read at all).
    void open(const std::function<void()>& load_first = {});
    /// Closing the window, File > Quit: asks first when there are unsaved changes. False when the user
    /// kept the window (Cancel, or a save that failed or was cancelled); otherwise the application
    /// quits (asking once: a later close of the same window is let through).
    bool close();

    // --- tabs and buttons (main_window.cpp) ---
    void TabPanel1_Change(int t);
    void kclearall_Action();
    void kclearpage_Action();
    void kclearentry_Action();
    void kassignall_Action();
    void BevelButton2_Action();
    void BevelButton3_Action();
    void BevelButton4_Action();
    void kwrite_Action();
    void chkclash_Action();
    // menus
    void FileOpen();
    void FileSave();
    void FilesaveAs();
    void ViewPortNames();

    button kclearall{"kclearall", "Clear All", "Clear All Data"};
    button kclearpage{"kclearpage", "Clear Page", "Clear current page only"};
    button kclearentry{"kclearentry", "Clear Entry", "Clear selected entry"};
    button chkclash{"chkclash", "Error Chk", "Check for 2 inpyts connected to output"};
    button BevelButton2{"BevelButton2", "load File"};
    button BevelButton4{"BevelButton4", "Module Names"};
    button BevelButton3{"BevelButton3", "Save File"};
    button kwrite{"kwrite", "Write to Orvel"};
    label aversion1{"aversion1"};
    /// The status line: a word on the last thing typed into a page or the trim list (why a trim was
    /// refused); empty once a typed value is taken or another tab is chosen.
    label statusline{"statusline"};

    // --- pop-up state and format names: the handlers write them, other windows read them ---
    /// The assignment pop-up in progress: the asking page, its kind and the cell. Set by zorlb_popup;
    /// the pallet dialog's open sets the row (set_poprow).
    int popsource() const { return popsource_; }
    zor_lb::popup_kind poptype() const { return poptype_; }
    int poprow() const { return poprow_; }
    int popcol() const { return popcol_; }
    /// The pallet dialog opened for `row` of the pallet page: palletclose lays the entry out there.
    void set_poprow(int row) { poprow_ = row; }
    /// The insert pop-up's entry to preselect next, for the life of the window.
    int lastinsertindex() const { return lastinsertindex_; }

    // --- next location (main_window_location.cpp; the groups' rules in location_group.cpp) ---
    location_group out_side{*this, true, location_group::output_texts};
    group_box& GBout = out_side.box;
    popup_menu& out_dest = out_side.dest;
    text_field& Out_Numb = out_side.numb;
    button& outinc = out_side.inc;
    button& outdec = out_side.dec;
    label& out_numbo = out_side.numbo;
    label& loutname = out_side.lname;
    text_field& toutname = out_side.tname;
    std::string& out_ref = out_side.ref;
    button kassignall{"kassignall", "Assign All", "Copy Main Speaker Name and Meter Name to alt and Mini"};

    location_group in_side{*this, false, location_group::input_texts};
    group_box& GBin = in_side.box;
    popup_menu& in_dest = in_side.dest;
    text_field& In_Numb = in_side.numb;
    button& ininc = in_side.inc;
    button& indec = in_side.dec;
    label& in_numbo = in_side.numbo;
    label& linname = in_side.lname;
    text_field& tinname = in_side.tname;
    std::string& in_ref = in_side.ref;

    void Out_Numb_Open() { out_side.numb_open(); }
    void In_Numb_Open() { in_side.numb_open(); }
    void out_dest_Change() { out_side.dest_change(); }
    void in_dest_Change() { in_side.dest_change(); }
    void Out_Numb_TextChange() { out_side.numb_text_change(); }
    void In_Numb_TextChange() { in_side.numb_text_change(); }
    void Out_Numb_LostFocus() { Updoutref(); }
    void In_Numb_LostFocus() { Updinref(); }
    void outinc_Action() { out_side.inc_action(); }
    void outdec_Action() { out_side.dec_action(); }
    void ininc_Action() { in_side.inc_action(); }
    void indec_Action() { in_side.dec_action(); }
    void toutname_TextChange();
    void tinname_TextChange();
    void Updoutref() { out_side.update_ref(); }
    void Updinref() { in_side.update_ref(); }
    void next_out_numb() { out_side.next(); }
    void next_in_numb() { in_side.next(); }
    void Updname();
    /// Reference of a port's channel from the port map, -1 when it is not one of the port's channels.
    /// A port that is not a row of the map throws std::out_of_range.
    std::int32_t Check_ref(int port, long long channel);
    /// Rebuilds the two destination pop-ups from the port map; afterwards neither has a selection.
    void init_names();
    /// Answer to the grids' location query (true: output side): module, channel and reference at once.
    location location_answer(bool is_output) { return is_output ? out_side.answer() : in_side.answer(); }
    /// The grids' set-next: the side steps on to its next channel.
    void location_setnext(bool is_output) { is_output ? next_out_numb() : next_in_numb(); }

    // --- format keys, bass management, downmix, the "Alt" names switch and the cue repair ---
    format_group formats{*this};

    // --- the error key, the error list and its places ---
    error_group errors{*this};

    // --- answers to the page grids' events, and the assignment pop-up (main_window_events.cpp) ---
    void zorlb_popup(int page, zor_lb::popup_kind type, int row, int col);
    std::string zorlb_getref(int page, int row);
    std::string zorlb_getname(int page, int row);
    void zorlb_setmeterout(int row, const std::string& text);
    /// "Assign" of the pop-up: entry index k of its list and the entry's text t.
    void popclose(int k, const std::string& t);
    /// The assignment pop-up, created on first use and anew after it has been closed.
    popupw& popup_window();
    /// Raised when the pop-up has been filled and shown, for the view.
    signal<> popup_opened;

    // --- files (main_window_files.cpp) ---
    /// Loads a setup file and refreshes the window; true when it was read whole. A file that is not a
    /// setup file, or too large to read, is refused with a message and changes nothing. It does not ask
    /// about unsaved changes: callers that replace the configuration ask first (maybe_save).
    bool Fileload(const std::string& path);
    /// Fileload of a file whose text has been read already: the text is all that is read.
    bool load_setup_text(const std::string& path, std::string_view text);
    /// The load itself, of a text known to be a setup file (files::is_setup_text): what
    /// load_setup_text does once the text has passed that check. Throws as Fileload does.
    void replay_setup_text(const std::string& path, std::string_view text);
    /// "Save File": asks for a file and writes it; true when written.
    bool Filesave();
    /// File > Save: writes back to the file loaded or saved last, without a dialog (the checks and the
    /// safe write of "Save File"); with no file yet, the dialog. True when written.
    bool save_in_place();
    /// Before anything replaces the configuration: with unsaved changes, asks "Save changes to NAME?".
    /// True to go on (clean, saved, or Discard); false to stop (Cancel, or the save failed or was
    /// cancelled).
    bool maybe_save();
    /// The setup file the configuration was loaded from or last saved to; empty when none.
    const std::string& file() const { return doc_.file(); }
    /// Whether the configuration differs from the file (or, with none, from the start).
    bool modified() const { return doc_.modified(); }
    /// File > Open Recent: the list, newest first, and opening one of its files. A file that has gone
    /// is said so and taken off the list.
    std::vector<std::string> recent_files() const;
    void open_recent(const std::string& path);
    void clear_recent();
    /// Writes the setup file to `path` without a dialog; false when it could not be written (the file
    /// that was there is then left as it was, and `why` says why).
    bool save_setup_file(const std::string& path, std::string* why = nullptr);
    /// Whether `path` is the file whose last load stopped part way (what it held is only partly here).
    bool is_partly_loaded(const std::string& path) const { return doc_.is_partly_loaded(path); }
    /// Asks for a setup file to open; empty when cancelled.
    std::string openqztfile();
    /// Start-up: loads the setup file used last, if any.
    void load_last_file();

    // --- the recovery copies, their timer and status line ---
    recovery_group recovery{*this};

    // --- data blocks for the unit, byte strings (main_window_blocks.cpp, over blocks/builders.h) ---
    /// The I/O-map block, 906 bytes.
    std::string Orveldata5();
    /// The names block of data-format 5 (1256 bytes) and 6 (1320 bytes, with the cue names).
    std::string Orvelnames5();
    std::string Orvelnames6();
    /// The pallet block, 401 bytes.
    std::string palletnames();
    /// The trims block, 166 bytes.
    std::string gettrims();

    // --- owned lists and secondary windows (main_window.cpp) ---
    lbnotes& lbnotes1();
    trim_listbox& lb_trim() { return cfg_.lb_trim(); }
    WM_names& names_window();
    orvel_window& link_window();
    pallet_w& pallet_window();
    /// Whether a secondary window has been created yet (each is created on first use).
    bool has_names_window() const { return names_ != nullptr; }
    bool has_link_window() const { return link_ != nullptr; }
    /// Lays out a pallet entry named `name` of pallet format n at row `poprow` of the pallet page
    /// (pallet_w.cpp, beside the dialog that calls it).
    void palletclose(const std::string& name, std::int32_t n);

private:
    friend class format_group;
    friend class recovery_group;

    // main_window_events.cpp
    void wire_page_events(zor_lb& grid);
    // main_window_history.cpp
    /// Shows what an undo or a redo changed: lamps, pop-ups, name fields, the unit fields of the
    /// device-link window, the error list. Changes nothing of the configuration.
    void show_history_change(const edit_history::touched& t);
    /// Caption of a page's tab, for step names.
    static std::string caption(int page);
    // main_window_files.cpp
    /// What the window shows anew after a setup text was read (whole or not), inside the load's step.
    void refresh_after_load(bool whole);
    /// The file's name in titles and questions.
    std::string display_name() const { return doc_.display_name(); }
    /// Writes the setup file to `path` (asking first over a file read only in part), and makes it the
    /// configuration's file; true when written.
    bool save_to(const std::string& path);
    // main_window.cpp
    /// "Orvel Tavix  " and the major and minor version.
    std::string app_title() const;
    /// The title and its modified marker, after the file or the history changed.
    void show_file_state();
    /// The history changed: the title follows, and the recovery copy is due or goes.
    void history_changed();

    platform& plat_;
    int popsource_ = -1;
    zor_lb::popup_kind poptype_ = zor_lb::popup_kind::level;
    int poprow_ = -1;
    int popcol_ = -1;
    int lastinsertindex_ = 0;
    document doc_;
    configuration& cfg_ = doc_.cfg();
    edit_history& history_ = doc_.history();
    /// Set while the window shows an undo or a redo: pop-up changes then only mirror the configuration.
    bool showing_history_ = false;
    std::unique_ptr<link::null_link_services> null_link_;
    std::optional<link_services> link_services_;
    link_settings link_settings_;
    key_tables link_keys_;
    int tab_ = 0;
    /// The window has been opened (the title names the file from then on), and the user said to close.
    bool opened_ = false;
    bool closing_ = false;
    std::unique_ptr<lbnotes> notes_;
    std::unique_ptr<WM_names> names_;
    std::unique_ptr<orvel_window> link_;
    std::unique_ptr<pallet_w> pallet_;
    std::unique_ptr<popupw> popup_;
};

// The questions' texts (main_window_files.cpp; those of recovery copies in recovery_group.h).

/// The question before "Clear All" when there is no undo to bring the configuration back.
inline constexpr const char* clear_all_question = "Clear all data? This cannot be undone.";

/// The question asked before saving over the file whose load stopped part way.
std::string partly_read_text(const std::string& file_name);

/// The question before unsaved changes would be lost.
std::string save_changes_text(const std::string& file_name);
/// What Open Recent says of a file that has gone.
std::string recent_gone_text(const std::string& path);

} // namespace orvel
