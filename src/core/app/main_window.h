#pragma once
// The main window model: fifteen page tabs over fourteen page grids, the trim list, the notes, the error
// list, the format keys, the downmix group and the two next-location groups. Handlers are named
// control + "_" + event; the view forwards its events to them and mirrors the control objects.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/controls.h"
#include "base/platform.h"
#include "app/location_group.h"
#include "base/qzkey.h"
#include "pages/edit_history.h"
#include "link/orvel_window.h"
#include "pages/clash_sweep.h"
#include "pages/configuration.h"
#include "pages/page_titles.h"

namespace orvel {

namespace link {
struct null_link_services;
}
class WM_names;
class pallet_w;
class popupw;
class lbnotes;

class main_window {
public:
    explicit main_window(platform& plat);
    ~main_window();
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;

    platform& plat() { return plat_; }

    /// The network the device-link window runs on, and its settings; before the window is first used.
    /// Without it the window has no network (its socket never binds).
    void set_link(link_services services, link_settings settings);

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

    window_state window;

    // --- start-up and shutdown (main_window.cpp) ---
    void open();
    void close();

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

    // --- properties read by other windows (out_ref and in_ref are the groups', below) ---
    int popsource = -1;
    zor_lb::popup_kind poptype = zor_lb::popup_kind::level;
    int poprow = -1;
    int popcol = -1;
    int lastinsertindex = 0;
    std::vector<std::string> sformat;
    std::vector<std::string> smformat;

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
    check_box cbalt{"cbalt", "Alt", "Select names from Alt output"};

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

    // --- formats, bass management and downmix (main_window_formats.cpp) ---
    group_box fmtbox{"fmtbox", "Format"};
    std::array<qzkey, 12> kformat;
    qzkey kbassm{"kbassm"};
    group_box GDmix{"GDmix", "Down Mix"};
    popup_menu popdmix{"popdmix"};

    /// Captions, positions and help texts of the format keys and "Bass M.", the downmix targets, and
    /// the connections of their events; run by the constructor.
    void init_format_keys();
    void kformat_action(int key);
    void SetFmtarray(int format);
    void Set51();
    void Set71();
    void Updformat();
    void kbassm_action();
    void Updbassm();
    void Updmeter(int t);
    void cbalt_Action();
    void popdmix_Change();
    void Upddownmix();
    void Upddownstereo(int left, int right);
    void Upddown51();
    void Format_init();
    /// Repairs the cue pages after a setup file was read (default unit names, engineer-phones rows).
    void checkextranames();

    // --- error check (main_window_events.cpp) ---
    qzkey kerror{"kerror"};
    list_box errorlist{"errorlist"};
    /// Lines the error list holds at most; one more line then says how many were left out.
    static constexpr std::size_t error_list_limit = 1000;
    void Check_errors() { Check_errors(nullptr); }
    /// The error check. The list holds its first error_list_limit lines and, when there are more, a
    /// last line "... and N more"; `each_line`, when given, receives every line of the check, in
    /// order, as it is found. Returns the number of lines found.
    std::size_t Check_errors(const clash_line_sink& each_line);
    void Runerrorcheck() { Check_errors(); }
    /// Colour and caption of the error key; run by the constructor.
    void init_error_key();

    // --- answers to the page grids' events, and the assignment pop-up (main_window_events.cpp) ---
    void zorlb_errorout(const std::string& text);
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
    /// setup file is refused with a message and changes nothing.
    bool Fileload(const std::string& path);
    void Filesave();
    /// Writes the setup file to `path` without a dialog; false when it could not be written (the file
    /// that was there is then left as it was, and `why` says why).
    bool save_setup_file(const std::string& path, std::string* why = nullptr);
    /// Whether `path` is the file whose last load stopped part way (what it held is only partly here).
    bool is_partly_loaded(const std::string& path) const;
    /// Asks for a setup file to open; empty when cancelled.
    std::string openqztfile();
    /// Start-up: loads the setup file used last, if any.
    void load_last_file();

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
    /// Lays out a pallet entry named `name` of pallet format n at row `poprow` of the pallet page.
    void palletclose(const std::string& name, std::int32_t n);

private:
    void wire_page_events(zor_lb& grid);
    /// Shows what an undo or a redo changed: lamps, pop-ups, name fields, the unit fields of the
    /// device-link window, the error list. Changes nothing of the configuration.
    void show_history_change(const edit_history::touched& t);
    /// Caption of a page's tab, for step names.
    static std::string caption(int page);
    /// Lights the format key of the current page.
    void light_format_keys();

    platform& plat_;
    configuration cfg_;
    edit_history history_{cfg_};
    /// Set while the window shows an undo or a redo: pop-up changes then only mirror the configuration.
    bool showing_history_ = false;
    std::unique_ptr<link::null_link_services> null_link_;
    std::optional<link_services> link_services_;
    link_settings link_settings_;
    int tab_ = 0;
    /// The file whose load stopped part way, until a load goes through whole or the file is saved over.
    std::string partial_file_;
    std::unique_ptr<lbnotes> notes_;
    std::unique_ptr<WM_names> names_;
    std::unique_ptr<orvel_window> link_;
    std::unique_ptr<pallet_w> pallet_;
    std::unique_ptr<popupw> popup_;
};

/// The question before "Clear All" when there is no undo to bring the configuration back.
inline constexpr const char* clear_all_question = "Clear all data? This cannot be undone.";

/// The question asked before saving over the file whose load stopped part way.
std::string partly_read_text(const std::string& file_name);

} // namespace orvel
