#pragma once
// The page grid: one configuration page as rows x columns of text cells, each with a check mark and a
// cell type, plus column headings, types, alignments and a widths text, and the page's properties.
// It works without any display; the view only draws it and forwards clicks, keys and edits to its rules.
// The members are defined in zor_lb.cpp (cells, accessors, cursor) and zor_lb_*.cpp by group, as the
// section headings below say. What the data blocks read from a page is in blocks/page_fields.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/signal.h"

namespace orvel {

class edit_history;

enum class cell_type { normal, check_box, editable };
enum class alignment { normal, centre, right };

/// Page indices, equal to the tab index of the page.
enum page_index : int {
    pg_main_out = 0,
    pg_alt_out = 1,
    pg_mini = 2,
    pg_cue_out = 3,
    pg_talk_out = 4,
    pg_meters = 5,
    pg_dmix = 6,
    pg_param = 7,
    pg_main_in = 8,
    pg_alt_in = 9,
    pg_pallet = 10,
    pg_cue_in = 11,
    pg_talk_in = 12,
    pg_inserts = 13,
    page_count = 14
};

/// Common page columns.
enum common_column : int { col_name = 0, col_location = 1, col_chan = 2, col_ref = 3 };

/// Columns of the speaker pages ("Main Out", "Alt Out", "Mini"). Bank and Meter stand at the same
/// places on the input pages.
enum speaker_column : int {
    col_bank = 4,
    col_meter = 5,
    col_source_name = 6,
    col_source_ref = 7,
    col_insert = 8,
    col_lsur = 9,
    col_rsur = 10,
    col_lback = 11,
    col_rback = 12,
    col_lfe_bass = 13,
    col_lbass = 14,
    col_rbass = 15,
    col_trim = 16,
    // The check-mark columns that set the speaker flags.
    first_flag_column = col_lsur,
    last_flag_column = col_rbass,
};

/// Columns of the pallet page: an entry's name, format and number stand on its first row only.
enum pallet_column : int {
    col_pallet_name = 0,
    col_pallet_format = 1,
    col_pallet_chan_name = 2,
    col_pallet_in_location = 3,
    col_pallet_in_chan = 4,
    col_pallet_in_ref = 5,
    col_pallet_fmt = 6,
};

/// Output side of the inserts page; its input side is the common location, channel and reference.
enum insert_column : int { col_send_location = 4, col_send_chan = 5, col_send_ref = 6 };

/// The unit's own name for a cue output or input.
enum cue_column : int { col_orvel_name = 4 };

/// The next router location of one side, as the main window answers a Location click: the port's
/// name, the channel as displayed and the reference text ("" when there is no valid location).
struct location {
    std::string module;
    std::string chanel;
    std::string ref;
};

class zor_lb {
public:
    explicit zor_lb(int page);

    /// Cells may be addressed past the visible column count (they are kept but not shown) up to this.
    static constexpr int max_columns = 256;

    int page() const { return page_; }
    bool speaker_page() const { return page_ >= 0 && page_ <= 2; }

    // --- columns (zor_lb.cpp) ---
    int column_count() const { return static_cast<int>(columns_.size()); }
    void set_column_count(int n);
    std::string heading(int col) const;
    void set_heading(int col, const std::string& text);
    cell_type column_type(int col) const;
    void set_column_type(int col, cell_type type);
    alignment column_alignment(int col) const;
    void set_column_alignment(int col, alignment a);
    const std::string& column_widths() const { return widths_; }
    void set_column_widths(const std::string& widths);
    bool horizontal_scroll() const { return hscroll_; }
    void set_horizontal_scroll(bool on);

    // --- rows and cells (zor_lb.cpp; a bad row index throws std::out_of_range) ---
    int row_count() const { return static_cast<int>(rows_.size()); }
    int last_index() const { return row_count() - 1; }
    /// Appends a row whose Name cell is `name`; returns its index.
    int add_row(const std::string& name = {});
    void remove_row(int row);
    void delete_all_rows();
    /// Room for `rows` rows in all, so that appending up to that many moves none.
    void reserve_rows(int rows) { rows_.reserve(static_cast<std::size_t>(rows > 0 ? rows : 0)); }
    std::string cell(int row, int col) const;
    /// The cell's text without a copy, valid until the grid changes; a bad row index throws.
    std::string_view cell_view(int row, int col) const;
    void set_cell(int row, int col, const std::string& text);
    bool cell_check(int row, int col) const;
    void set_cell_check(int row, int col, bool mark);
    /// The cell's own type, following the column type unless set per cell.
    cell_type cell_type_at(int row, int col) const;
    void set_cell_type(int row, int col, cell_type type);

    /// Selected row of the view, -1 for none.
    int selected_row() const { return selected_; }
    void set_selected_row(int row);

    // --- accessors (zor_lb.cpp) ---
    std::string getname(int row) const;
    std::string getsname(int row) const;
    std::string getrowname(int row) const;
    void Putname(const std::string& text, int row);
    std::string getrowref(int row) const;
    std::string getmname(int row) const;
    void Putmname(const std::string& text, int row);
    void Setmeter(int row, const std::string& text);

    // --- row text codec: the setup file's row lines (zor_lb_row_codec.cpp) ---
    /// The row at the cursor as one tab-separated line, cursor moved on; empty text past the last row.
    std::string getrow();
    /// Row `row` as one line; a bad row index throws std::out_of_range.
    std::string row_text(int row) const;
    /// Appends row_text(row) to `out`.
    void append_row_text(std::string& out, int row) const;
    /// Appends a row made from a row line, or takes the page's format from a "<Format>" line.
    void Putrow(std::string_view line);

    // --- row cursor (zor_lb.cpp) ---
    /// The row getrow and the accessors read next; set through Setirow, Incirow and getrow.
    std::int32_t irow() const { return irow_; }
    void Setirow(int value) { irow_ = value; }
    void Incirow();
    std::string getirowname() const;
    std::string getdb(int col) const;
    std::string getref(int col);

    // --- layouts (zor_lb_layouts.cpp) ---
    void Init();
    void init_speaker();
    void Init_input();
    void Init_pallet();
    void bassm(bool on);

    // --- cell editing and assignment, called by the view (zor_lb_cell_rules.cpp) ---
    /// A click on a cell; true when the click is consumed (no toggle, no editing by the view).
    bool Event_CellClick(int row, int col, int x = 0, int y = 0);
    /// The text an in-place editor hands over for a cell, before Event_CellLostFocus: true when the cell
    /// took it. A "Trim dB" cell takes only a trim (typed_trim, pages/trim_listbox.h); anything else is
    /// refused through the status event and the cell keeps its text. A bad row throws std::out_of_range.
    bool Event_CellEdit(int row, int col, const std::string& text);
    /// In-place editing of a cell ended; the view has stored the edited text.
    void Event_CellLostFocus(int row, int col);
    /// A key press while no cell is edited; key is one character. Always false.
    bool Event_KeyDown(const std::string& key);
    /// A click on a heading; always true (the list never sorts).
    bool Event_SortColumn(int col);
    void Clearentry(int row);
    void Clearentry1(int row);
    void Assign_db(const std::string& text, int row, int col);

    // --- clash and unassigned checks (zor_lb_clash.cpp) ---
    /// Error cursor to -1, before the first row.
    void rsterrpoint();
    /// Advances the error cursor to the next named row with a Ref; ref is empty when the page is exhausted.
    void getnextref(std::string& ref, std::string& name);
    /// Reports, through errorout, every named row other than the one at the error cursor whose Ref is ref.
    void Check_clash(const std::string& ref, const std::string& name);
    void getunassigned();

    // --- properties the main window and the setup file write: the page's name and format ---
    std::string sname;
    std::int32_t format = -1;

    // --- the rules' own side and cursor, public so that a rule can be tried from any state ---
    /// The side of the last Location click (true: output).
    bool foutput = true;
    std::int32_t errpoint = 0; ///< the clash check's error cursor

    // --- layout marks (zor_lb_layouts.cpp): written by the layouts only, swapped back by the history ---
    /// The special rows the layout gives the page, and its flags.
    struct layout_marks {
        std::int32_t rowDmix = -1;
        std::int32_t rowSmix = 0;
        std::int32_t rowMeter = -1;
        std::int32_t rowTalkback = -1;
        std::int32_t rowcue = -1;
        std::int32_t rowListen = -1;
        std::int32_t rowsls = -1;
        std::int32_t rowMini = -1;
        std::int32_t rowstereosum = -1;
        std::int32_t rowmono = -1;
        std::int32_t rowsum = -1;
        /// Laid out for bass management.
        bool fbassm = false;
        bool f_init = false;
        bool operator==(const layout_marks&) const = default;
    };
    const layout_marks& marks() const { return marks_; }

    /// What a cell's pop-up offers; the values are the kinds the click rules have always raised.
    enum class popup_kind : int { level = 2, insert = 4, pallet_entry = 5 };

    // --- events raised to the owner (an unattached event does nothing and yields empty text) ---
    struct events {
        std::function<location(bool is_output)> getlocation;
        std::function<void(bool is_output)> setnext;
        std::function<void(const std::string& message)> errorout;
        std::function<void(popup_kind kind, int row, int col)> popup;
        std::function<void(int row)> outchange;
        std::function<std::string(int page, int row)> getref;
        std::function<std::string(int page, int row)> getname;
        std::function<void(int row, const std::string& text)> setmeterout;
        std::function<void()> errorrun;
        /// A one-line message box for the user (refusals of the click rules).
        std::function<void(const std::string& text)> message;
        /// A word for the status line: why a typed text was refused, or empty text once one is taken.
        std::function<void(const std::string& text)> status;
    } ev;

    /// What the owner answers for the next location and for another page's rows; empty without it.
    location raise_getlocation(bool out) const { return ev.getlocation ? ev.getlocation(out) : location{}; }
    std::string raise_getref(int page, int row) const {
        return ev.getref ? ev.getref(page, row) : std::string();
    }
    std::string raise_getname(int page, int row) const {
        return ev.getname ? ev.getname(page, row) : std::string();
    }

    // --- notifications for the view ---
    /// Columns, headings, widths or the set of rows changed: redraw everything.
    signal<> structure_changed;
    /// One cell's text, mark or type changed.
    signal<int, int> cell_changed;
    /// The selected row changed.
    signal<> selection_changed;

    /// Holds back view notifications until the outermost batch ends, then raises one
    /// structure_changed. Used by bulk operations (layouts, loading).
    class batch {
    public:
        explicit batch(zor_lb& grid) : grid_(grid) { ++grid_.batch_depth_; }
        ~batch() {
            if (--grid_.batch_depth_ == 0) grid_.structure_changed();
        }
        batch(const batch&) = delete;
        batch& operator=(const batch&) = delete;

    private:
        zor_lb& grid_;
    };

    // --- storage (zor_lb.cpp) ---
    // What a grid holds, in the form the history keeps and compares and the views and fuzzers read.
    struct column_info {
        std::string heading;
        cell_type type = cell_type::normal;
        alignment align = alignment::normal;
        bool operator==(const column_info&) const = default;
    };
    struct cell_data {
        std::string text;
        bool check = false;
        bool own_type = false;
        cell_type type = cell_type::normal;
        bool operator==(const cell_data&) const = default;
    };
    /// A row stores its cells only up to the last one that was ever given something other than an
    /// empty text: a missing cell reads as a default one, so two rows are equal when they read the same.
    /// Loaded files may hold many rows.
    struct row_data {
        std::vector<cell_data> cells;
        bool operator==(const row_data& other) const;
    };

    const std::vector<row_data>& rows() const { return rows_; }
    const std::vector<column_info>& columns() const { return columns_; }

private:
    // --- for the edit history alone (zor_lb.cpp) ---
    // The calls that change the storage here tell neither the history nor the view: the history applies
    // its steps through them and then tells the views itself.
    friend class edit_history;
    /// The grid tells h of every change of cells, rows and columns before it makes it; nullptr: nobody.
    void set_history(edit_history* h) { history_ = h; }
    void swap_rows(std::vector<row_data>& rows) { rows_.swap(rows); }
    /// The cell as stored, a default one where its row ends before it; a bad row or column throws.
    cell_data stored_cell(int row, int col) const;
    void swap_cell(int row, int col, cell_data& cell);
    /// Exchanges the cells of row `row` with `cells`; a bad row throws.
    void swap_row(int row, row_data& cells);
    /// Moves row `row` out into `cells` and erases it; a bad row throws.
    void take_row(int row, row_data& cells);
    /// Inserts `cells` as row `row` (0 to row_count()); any other index throws.
    void put_row(int row, row_data&& cells);
    /// Exchanges the columns, the widths text and the scroll flag.
    void swap_layout(std::vector<column_info>& columns, std::string& widths, bool& hscroll);
    void swap_marks(layout_marks& marks) { std::swap(marks_, marks); }
    /// Raises structure_changed unless a batch holds it back.
    void notify_structure() {
        if (batch_depth_ == 0) structure_changed();
    }

    // Events the grid's own rules raise; an unattached one does nothing.
    void raise_setnext(bool out) const {
        if (ev.setnext) ev.setnext(out);
    }
    void raise_errorout(const std::string& m) const {
        if (ev.errorout) ev.errorout(m);
    }
    void raise_popup(popup_kind kind, int row, int col) const {
        if (ev.popup) ev.popup(kind, row, col);
    }
    void raise_outchange(int row) const {
        if (ev.outchange) ev.outchange(row);
    }
    void raise_setmeterout(int row, const std::string& text) const {
        if (ev.setmeterout) ev.setmeterout(row, text);
    }
    void raise_errorrun() const {
        if (ev.errorrun) ev.errorrun();
    }
    void raise_message(const std::string& text) const {
        if (ev.message) ev.message(text);
    }
    void raise_status(const std::string& text) const {
        if (ev.status) ev.status(text);
    }

    const row_data& row_at(int row) const;
    row_data& row_at(int row);
    /// The stored cell, or null where its row ends before it; a bad row or column throws.
    const cell_data* find_cell(int row, int col) const;
    /// The stored cell, its row grown to hold it; a bad row or column throws.
    cell_data& cell_at(int row, int col);
    const column_info& column_at(int col) const;
    column_info& column_at(int col);
    /// add_row with room for `cells` cells in the new row from the start.
    int append_row(std::string_view name, std::size_t cells);
    /// set_cell for a text that is not a view into this grid.
    void set_cell_text(int row, int col, std::string_view text);

    int page_;
    layout_marks marks_;
    std::int32_t irow_ = 0;
    std::vector<column_info> columns_;
    std::vector<row_data> rows_;
    std::string widths_;
    bool hscroll_ = false;
    int selected_ = -1;
    int batch_depth_ = 0;
    /// Told of every change of cells, rows and columns before it is made; null when nothing records.
    edit_history* history_ = nullptr;

    void notify_cell(int row, int col) {
        if (batch_depth_ == 0) cell_changed(row, col);
    }
};

} // namespace orvel
