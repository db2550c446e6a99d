#pragma once
// Undo and redo of every change to one configuration.
//
// The grids, the port map and the trim list tell the history about each change just before they make it
// (the journal calls at the end of the class); the history keeps, compares and swaps back what they hold
// through the storage calls each of them has for it. The page properties, the bass flag, the downmix
// target and the unit fields are plain fields anyone may write, so the history compares them with a copy
// taken when a step opens and keeps what differs when it closes. Every recorded change is a swap: it
// holds the value the configuration does not, and applying it exchanges the two, so one change both
// undoes and redoes. Replacing all rows of a list (a load, "Clear All") swaps whole vectors, and later
// changes to that list in the same step are not recorded at all: the swap brings them back too.
//
// A step's journal is bounded. A load replaces the whole configuration, so it keeps one copy of the
// configuration as it was (replacing_all) and journals nothing. Any other step that journals more than
// its budget does the same from there on: it keeps the configuration as it was before the step instead
// of its changes, so undoing it costs at most one copy of the configuration.
//
// A step opens with the outermost transaction or, outside any transaction, with the first journaled
// change; it closes when the outermost transaction ends or, for changes made outside any, at commit():
// the editor commits once the event that made them has been handled. Steps that change nothing are
// dropped; a new step clears the redo list.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/signal.h"
#include "pages/configuration.h"

namespace orvel {

class edit_history {
public:
    /// How a step joins the ones before it.
    enum class join {
        /// A step of its own.
        none,
        /// Merges into the last step when that has the same name and nothing was undone or redone since:
        /// typing a page name letter by letter is one step.
        same_name,
        /// Joins the last step when the redo list is empty: changes that only follow from what is there
        /// already (names copied to another page when its tab opens) go with the change they follow.
        last,
    };

    /// Groups the changes made while it lives into one step. Transactions nest: only the outermost
    /// closes the step, and the first name given is the step's name.
    class transaction {
    public:
        explicit transaction(edit_history& h, std::string name = {}, join how = join::none);
        ~transaction();
        transaction(const transaction&) = delete;
        transaction& operator=(const transaction&) = delete;

    private:
        edit_history& h_;
    };

    /// Steps kept at most, and a budget for the bytes they hold; past either the oldest go first, but
    /// the newest step always stays.
    static constexpr std::size_t max_steps = 1000;
    static constexpr std::size_t max_bytes = std::size_t{64} << 20;
    /// The bytes one step journals before it keeps the whole configuration as it was instead.
    static constexpr std::size_t max_step_bytes = std::size_t{16} << 20;

    explicit edit_history(configuration& c);
    ~edit_history();
    edit_history(const edit_history&) = delete;
    edit_history& operator=(const edit_history&) = delete;

    bool can_undo() const { return !undo_.empty() || open_; }
    bool can_redo() const { return !redo_.empty() && !open_; }
    /// Names of the steps undo and redo would apply; empty when there is none.
    std::string undo_name() const;
    std::string redo_name() const;
    std::size_t undo_count() const { return undo_.size(); }
    std::size_t redo_count() const { return redo_.size(); }

    /// Closes an open step, then applies the last step backwards. False when there is nothing to undo
    /// or a transaction is running.
    bool undo();
    bool redo();
    /// Closes the step opened by changes outside any transaction. Does nothing inside a transaction.
    void commit();
    /// Forgets every step (what is recorded so far included). The configuration as it is then counts as
    /// differing from the saved one until set_clean() says otherwise.
    void clear();
    /// The last step takes no more same-name steps: the next one is a step of its own.
    void seal() { last_open_to_merge_ = false; }

    /// The configuration as it is now is the one on disk (just loaded or saved): undoing or redoing back
    /// to this point makes it clean again.
    void set_clean();
    /// No point of the history is the one on disk (a configuration recovered from a copy).
    void set_dirty();
    /// Whether the configuration is the one last marked clean: no step since, or every step since undone.
    bool is_clean() const;
    /// A plain field was written outside any handler's step (the unit fields by the device-link
    /// window's own fields): opens a step as a journaled change would, against the fields as they
    /// were when the history last closed or applied a step.
    void fields_changed();

    /// While off, nothing is recorded and the lists stay empty. The editor keeps it on; turning it off
    /// clears the history.
    bool recording() const { return recording_; }
    void set_recording(bool on);

    /// Records nothing while it lives, and keeps the lists as they are: for showing the configuration
    /// after an undo, where controls write back what they show.
    class pause {
    public:
        explicit pause(edit_history& h) : h_(h) { ++h_.paused_; }
        ~pause() { --h_.paused_; }
        pause(const pause&) = delete;
        pause& operator=(const pause&) = delete;

    private:
        edit_history& h_;
    };

    /// Estimate of the heap bytes the steps hold.
    std::size_t bytes_held() const { return bytes_; }
    /// Sets the journal budget of a step (max_step_bytes by default); for tests.
    void set_step_budget(std::size_t bytes) { step_budget_ = bytes; }

    /// Captions of the pages, by page index, for the step names; "Page N" where there is none.
    void set_page_captions(std::vector<std::string> captions) { captions_ = std::move(captions); }

    /// What an undo or a redo touched.
    struct touched {
        std::bitset<page_count> pages;
        bool ports = false;
        bool trims = false;
        /// The bass flag, the downmix target or the unit fields.
        bool flags = false;
        bool bassm = false;
    };
    /// After an undo or a redo, once the views of the touched lists have been told.
    signal<const touched&> applied;
    /// The lists, or the names at their tops, changed.
    signal<> changed;
    /// A change was made outside any transaction and opened a step: commit() closes it.
    signal<> step_opened;

    // --- journal: the containers call these just before they change (no-ops while not recording) ---
    /// The whole configuration is about to be replaced (a load): the step keeps it as it is now, and
    /// nothing it changes from here on is journaled.
    void replacing_all();
    void cell_changing(const zor_lb& g, int row, int col);
    /// Row `row` is about to be added (at the end): told before it is there.
    void row_adding(const zor_lb& g, int row);
    /// The history takes the row's cells; the grid then erases the row.
    void row_removing(zor_lb& g, int row);
    /// The history takes every row; the grid is then left empty.
    void rows_replacing(zor_lb& g);
    void layout_changing(const zor_lb& g);
    void cell_changing(const port_map& m, int row, int col);
    void rows_replacing(port_map& m);
    void cell_changing(const trim_listbox& t, int row, int col);
    void rows_replacing(trim_listbox& t);

    /// The property fields of a page that belong to the configuration: its name, format and the layout
    /// fields. Cursors (irow, errpoint) and the side of the last click (foutput) are view state.
    struct grid_props {
        std::string sname;
        std::int32_t format;
        zor_lb::layout_marks marks;
        bool operator==(const grid_props&) const = default;
    };
    struct flags {
        bool bassm;
        int dmix_target;
        unit_fields unit;
        bool operator==(const flags&) const = default;
    };

private:
    struct grid_cell_op {
        int page, row, col;
        zor_lb::cell_data cell;
    };
    struct grid_row_op {
        int page, row;
        bool in_grid;
        zor_lb::row_data cells;
    };
    struct grid_rows_op {
        int page;
        std::vector<zor_lb::row_data> rows;
    };
    struct grid_layout_op {
        int page;
        bool hscroll;
        std::vector<zor_lb::column_info> columns;
        std::string widths;
    };
    struct grid_props_op {
        int page;
        std::unique_ptr<grid_props> props;
    };
    struct port_cell_op {
        int row, col;
        port_map::cell_data cell;
    };
    struct port_rows_op {
        std::vector<port_map::row_data> rows;
    };
    struct trim_cell_op {
        int row, col;
        std::string text;
    };
    struct trim_rows_op {
        std::vector<trim_listbox::row_data> rows;
    };
    struct flags_op {
        std::unique_ptr<flags> value;
    };
    using op = std::variant<grid_cell_op, grid_row_op, grid_rows_op, grid_layout_op, grid_props_op,
                            port_cell_op, port_rows_op, trim_cell_op, trim_rows_op, flags_op>;
    struct step {
        std::string name;
        std::vector<op> ops;
        std::size_t bytes = 0;
        /// Names the state of the configuration once this step is applied; a step that takes in more
        /// changes gets a new one.
        std::uint64_t id = 0;
    };

    friend class transaction;
    void begin(std::string name, join how);
    void end();
    /// Opens a step if none is open: takes the copies of the plain fields.
    void open_step();
    bool journaling() const { return recording_ && !applying_ && paused_ == 0; }
    /// journaling(), after keeping the whole configuration instead when the step's journal is over
    /// its budget.
    bool journaling_change();
    /// Makes the open step hold the whole configuration as it was before the step instead of its
    /// journal; nothing more is journaled in it.
    void keep_whole_before();
    void record(op o);
    void close_step();
    void reset_open_step();
    void push_undo(step s);
    /// Counts the bytes a step holds again, after it was applied.
    void recount(step& s);
    void trim_to_limits();
    void apply(step& s, bool backwards, touched& t);
    void apply_op(op& o, touched& t);
    void notify(const touched& t);
    std::string derived_name(const step& s) const;
    std::string caption(int page) const;
    static std::size_t op_bytes(const op& o);

    grid_props props_of(const zor_lb& g) const;
    static void swap_props(zor_lb& g, grid_props& p);
    flags flags_now() const;
    void swap_flags(flags& f);

    configuration& cfg_;
    std::vector<std::string> captions_;
    std::deque<step> undo_;
    std::vector<step> redo_;
    std::size_t bytes_ = 0;
    /// State names: the one of the configuration with no step applied (changes when the oldest steps are
    /// dropped, or the history is cleared), the one marked clean (0: none), and the last one given.
    std::uint64_t state_id() const { return undo_.empty() ? base_id_ : undo_.back().id; }
    std::uint64_t base_id_ = 1;
    std::uint64_t clean_id_ = 1;
    std::uint64_t next_id_ = 1;
    bool recording_ = true;
    bool applying_ = false;
    int paused_ = 0;
    /// The last step may take a same-name step: nothing was undone or redone since it was recorded.
    bool last_open_to_merge_ = false;

    // The open step.
    bool open_ = false;
    int depth_ = 0;
    join join_ = join::none;
    step cur_;
    std::array<grid_props, page_count> base_props_{};
    flags base_flags_{};
    /// The fields as they were when the last step closed or was applied, or the history was cleared.
    flags seen_flags_{};
    std::bitset<page_count> rows_replaced_;
    std::bitset<page_count> layout_saved_;
    bool ports_replaced_ = false;
    bool trims_replaced_ = false;
    bool whole_kept_ = false;
    std::size_t step_budget_ = max_step_bytes;
};

} // namespace orvel
