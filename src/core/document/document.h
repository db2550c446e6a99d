#pragma once
// The document: what a setup file is while it is worked on. The configuration, its edit history and its
// file state (the file it belongs to, whether it differs from it, whether its load stopped part way), and
// what is done with it: load, save, check, and the data blocks a unit is sent. Every rule the load and
// the save follow lives here; no window does. The main window owns one and shows it; orvelctl's file
// commands use one alone.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "pages/configuration.h"
#include "pages/edit_history.h"
#include "blocks/error_check.h"

namespace orvel {

class platform;

class document {
public:
    /// An empty configuration (see configuration()), no file, nothing to undo.
    document();
    document(const document&) = delete;
    document& operator=(const document&) = delete;

    configuration& cfg() { return cfg_; }
    const configuration& cfg() const { return cfg_; }
    /// Every change to the configuration, step by step.
    edit_history& history() { return history_; }
    const edit_history& history() const { return history_; }

    /// What the editor lays out when it opens, before any file: the default port table and the downmix
    /// defaults of the "Param" page. Not a step: what it lays is where undo stops.
    void lay_start();

    // --- file state ---
    /// The setup file the configuration was loaded from or last saved to; empty when none.
    const std::string& file() const { return file_; }
    /// The file's name in titles and questions: "Untitled" without one.
    std::string display_name() const;
    /// Whether the configuration differs from the file (or, with none, from the start).
    bool modified() const { return !history_.is_clean(); }
    /// Whether `path` is the file whose last load stopped part way (what it held is only partly here).
    bool is_partly_loaded(const std::string& path) const;

    // --- load ---
    /// Run by a load after the reader, inside the load's step: `whole` is false when it stopped part way.
    using load_refresh = std::function<void(bool whole)>;
    /// Reads a setup text (one files::is_setup_text accepts) into the configuration as one step named
    /// `step`: the reader, then what a load does after it when the text was read whole (the unit's
    /// saved address and name become the fields a save writes, the speaker pages follow the bass flag,
    /// the cue pages are repaired), then `refresh`. Throws where the reader stops part way (an
    /// out-of-range value: std::out_of_range), after `refresh`; what was read stays.
    void read(std::string_view text, const std::string& step, const load_refresh& refresh = {});
    /// A setup file's text, read as the step "Load NAME"; `path` becomes the file and nothing is
    /// modified. Where the reader stops part way the file is partly loaded, and read()'s error is thrown.
    void load(const std::string& path, std::string_view text, const load_refresh& refresh = {});
    /// After a recovery copy was read: the configuration belongs to `source` (empty: none) and is
    /// modified until it is saved.
    void take_recovered(const std::string& source);

    // --- save ---
    /// The setup file's text of the configuration.
    std::string setup_text() const;
    /// Writes the setup file to `path` (replaced only once written in full) and makes it the file, with
    /// nothing modified. False, with the file that was there left as it was and `why` saying why, when
    /// it could not be written.
    bool save(const std::string& path, std::string* why = nullptr);
    /// Speaker rows without a source take theirs from the main inputs: what a save and a send do first.
    void fill_unassigned();

    // --- check ---
    /// Lines the editor's error list holds at most; one more line then says how many were left out.
    static constexpr std::size_t error_list_limit = 1000;
    /// The error check: the clash lines, then the consistency findings, each given to `each` as found,
    /// at most `limit` of them; the counts of all there are.
    blocks::check_count check(const blocks::check_sink& each, std::size_t limit) const;

    // --- the data blocks for a unit; what a block has to report goes to `plat`'s message box ---
    /// The I/O-map block, 906 bytes.
    std::string Orveldata5(platform& plat) const;
    /// The names block of data-format 5 (1256 bytes) and 6 (1320 bytes, with the cue names).
    std::string Orvelnames5(platform& plat) const;
    std::string Orvelnames6(platform& plat) const;
    /// The pallet block, 401 bytes.
    std::string palletnames(platform& plat) const;
    /// The trims block, 166 bytes.
    std::string gettrims() const;

    // --- names a page shows from another ---
    /// Copies into page t the names it shows from another page ("Param" from "Main Out", the input
    /// pages from `names_from_alt` ? "Alt Out" : "Main Out"), outside the history: looking at a page is
    /// no edit. Other pages are left alone.
    void copy_shown_names(int t, bool names_from_alt);
    /// The input page t takes the speaker and meter names of `names_from_alt` ? "Alt Out" : "Main Out".
    void copy_output_names(int t, bool names_from_alt);

    // --- what the page grids ask of each other ---
    /// The router reference and the name of a row of a page; a missing page or row reads as an empty
    /// cell, so that "Assign All", a save and a send still go on when "Main I/P" holds fewer rows than
    /// "Main Out" (as a loaded file may leave it).
    std::string row_ref(int page, int row) const;
    std::string row_name(int page, int row) const;
    /// A meter name typed on "Main Out" goes to the same row of the pages that show it.
    void set_meter_out(int row, const std::string& text);

private:
    configuration cfg_;
    edit_history history_{cfg_};
    std::string file_;
    /// The file whose load stopped part way, until a load goes through whole or the file is saved over.
    std::string partial_file_;
};

} // namespace orvel
