/*
 * Keeps the undo and redo lists of one configuration. The containers' journal calls record swap
 * ops into the open step, and transactions and commit() open and close that step. Undo and redo
 * apply a step's ops by swapping them with the configuration, then move the step to the other
 * list. Closing a step drops whole-list ops that changed nothing, records the page properties and
 * plain fields that differ from the copies taken when it opened, then either joins the step to the
 * last one or pushes it, naming it from its ops when it has no name. Each step carries a byte
 * estimate that bounds the undo list, and an id that is compared with the clean mark.
 */
#include "pages/edit_history.h"

#include <algorithm>
#include <utility>

namespace orvel {

namespace {

// Merges the lambdas into one visitor, so std::visit calls the lambda whose parameter matches the
// held alternative; the deduction guide lets it be built from the lambdas alone.
template <class... F> struct overloaded : F... { using F::operator()...; };
template <class... F> overloaded(F...) -> overloaded<F...>;

// Heap bytes of a string's buffer, terminator included: capacity 30 counts 31, and a capacity of
// 15 or less counts 0.
std::size_t text_bytes(const std::string& s) {
    // Short texts live inside the string object.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// Column of the cell that says whether a row is assigned: "Location", or "In Location" on the pallet.
int location_column(int page) {
    return page == pg_pallet ? static_cast<int>(col_pallet_in_location) : static_cast<int>(col_location);
}

} // namespace

// Pairs with the destructor's end(), so depth_ balances even when the scope is left by an
// exception.
edit_history::transaction::transaction(edit_history& h, std::string name, join how) : h_(h) {
    h_.begin(std::move(name), how);
}

edit_history::transaction::~transaction() {
    // Runs while an error unwinds too: what the handler changed before it failed is one step.
    try {
        h_.end();
    } catch (...) {
        // A step that fails to close is dropped together with every recorded step, and the
        // destructor returns normally instead of throwing during unwinding.
        h_.reset_open_step();
        h_.clear();
    }
}

// Registers with every grid, the port map and the trim list so that their journal calls reach this
// history; seen_flags_ starts from the fields as they are now.
edit_history::edit_history(configuration& c) : cfg_(c), seen_flags_(flags_now()) {
    for (int i = 0; i < page_count; ++i)
        cfg_.zorlb(i).set_history(this);
    cfg_.ports().set_history(this);
    cfg_.lb_trim().set_history(this);
}

// Unregisters from the same containers, so none of them is left calling a destroyed history.
edit_history::~edit_history() {
    for (int i = 0; i < page_count; ++i)
        cfg_.zorlb(i).set_history(nullptr);
    cfg_.ports().set_history(nullptr);
    cfg_.lb_trim().set_history(nullptr);
}

// --- steps ---

void edit_history::begin(std::string name, join how) {
    // Changes made outside any transaction and not committed yet (a cell editor commits its text when
    // the click that takes its focus switches tabs) are a step of their own: the handler's step must
    // not take them in under its name, nor join them to the step before.
    if (depth_ == 0) commit();
    // Only the outermost begin sets how the step joins; a nested transaction's join mode is
    // ignored.
    if (depth_++ == 0) join_ = how;
    // While not journaling, depth_ still counts, so end() stays balanced, but no step opens.
    if (!journaling()) return;
    open_step();
    // The first non-empty name wins: when the outer transaction has no name, a nested one names
    // the step.
    if (cur_.name.empty()) cur_.name = std::move(name);
}

void edit_history::end() {
    // Only the end that brings depth_ back to 0 closes the step.
    if (--depth_ == 0) close_step();
}

void edit_history::commit() {
    if (depth_ == 0) close_step();
}

void edit_history::fields_changed() {
    // An open step took its copy of the fields when it opened, so nothing more is needed.
    if (!journaling() || open_) return;
    // The field holds its new value already: the step's earlier value is the one last seen.
    open_step();
    // open_step copied the fields after the write; without this the close would compare the new
    // value with itself and record nothing.
    base_flags_ = seen_flags_;
}

void edit_history::open_step() {
    // Snapshots every page's properties and the flags, so close_step can find the plain fields
    // that changed.
    if (open_) return;
    open_ = true;
    for (int i = 0; i < page_count; ++i)
        base_props_[static_cast<std::size_t>(i)] = props_of(cfg_.zorlb(i));
    base_flags_ = flags_now();
    // Raised only outside transactions, so its listener knows that a commit() is owed.
    if (depth_ == 0) step_opened();
}

// Clears only the open-step state; the lists are untouched. Used after a close, by clear() and by
// a failed transaction.
void edit_history::reset_open_step() {
    open_ = false;
    join_ = join::none;
    cur_ = step{};
    rows_replaced_.reset();
    layout_saved_.reset();
    ports_replaced_ = trims_replaced_ = false;
    whole_kept_ = false;
}

bool edit_history::journaling_change() {
    if (!journaling()) return false;
    // The check runs before the next op is recorded, so the op that crossed the budget stays until
    // the copy replaces it. With a budget of 100, a journal of 120 bytes is turned into the copy
    // at the next change.
    if (open_ && !whole_kept_ && cur_.bytes > step_budget_) keep_whole_before();
    return true;
}

void edit_history::replacing_all() {
    // Also opens a step outside any transaction; when the whole configuration is kept already, it
    // returns without copying again.
    if (!journaling() || (open_ && whole_kept_)) return;
    open_step();
    keep_whole_before();
}

void edit_history::keep_whole_before() {
    // The journal, applied backwards, gives the configuration as it was before the step: a copy of it
    // is taken there, and the journal applied forwards again. Applying swaps values, so both ways
    // leave the configuration exactly as it was.
    touched t;
    // The touched set is discarded: the configuration ends as it began, so no view needs telling.
    applying_ = true;
    for (auto it = cur_.ops.rbegin(); it != cur_.ops.rend(); ++it)
        apply_op(*it, t);
    std::vector<op> whole;
    try {
        // One rows op and one layout op per page, plus the port list and the trim list.
        whole.reserve(2 * page_count + 2);
        for (int i = 0; i < page_count; ++i) {
            const auto& g = cfg_.zorlb(i);
            whole.emplace_back(grid_rows_op{i, g.rows()});
            whole.emplace_back(grid_layout_op{i, g.horizontal_scroll(), g.columns(), g.column_widths()});
        }
        whole.emplace_back(port_rows_op{cfg_.ports().rows()});
        whole.emplace_back(trim_rows_op{cfg_.lb_trim().rows()});
    } catch (...) {
        for (auto& o : cur_.ops)
            apply_op(o, t);
        applying_ = false;
        throw;
    }
    for (auto& o : cur_.ops)
        apply_op(o, t);
    applying_ = false;
    // The journal is discarded, and the step's bytes are counted afresh over the copies alone.
    cur_.ops = std::move(whole);
    cur_.bytes = 0;
    for (const auto& o : cur_.ops)
        cur_.bytes += op_bytes(o);
    // With every mark set, all later journal calls in this step return early. Page properties and
    // flags are still compared at close, because the copy holds neither.
    rows_replaced_.set();
    layout_saved_.set();
    ports_replaced_ = trims_replaced_ = true;
    whole_kept_ = true;
}

void edit_history::record(op o) {
    // A journaled change outside any transaction opens the step here; the bytes are counted before
    // the op is moved from.
    open_step();
    cur_.bytes += op_bytes(o);
    cur_.ops.push_back(std::move(o));
}

void edit_history::close_step() {
    if (!open_) return;
    // A list replaced whole, or a layout saved whole, is not journaled again in the step, so the op
    // holding it is the list's whole change from there on. Laying out what is there already ("Clear
    // Page" twice, the default module names cleared) changes nothing and must not make a step that
    // clears the redo list.
    auto unchanged = [&](const op& o) {
        if (const auto* r = std::get_if<grid_rows_op>(&o)) return r->rows == cfg_.zorlb(r->page).rows();
        if (const auto* l = std::get_if<grid_layout_op>(&o)) {
            const auto& g = cfg_.zorlb(l->page);
            return l->hscroll == g.horizontal_scroll() && l->widths == g.column_widths() &&
                   l->columns == g.columns();
        }
        if (const auto* r = std::get_if<port_rows_op>(&o)) return r->rows == cfg_.ports().rows();
        if (const auto* r = std::get_if<trim_rows_op>(&o)) return r->rows == cfg_.lb_trim().rows();
        return false;
    };
    // Erased ops take their bytes with them, so a step left with no ops is dropped below.
    for (auto it = cur_.ops.begin(); it != cur_.ops.end();) {
        if (unchanged(*it)) {
            cur_.bytes -= op_bytes(*it);
            it = cur_.ops.erase(it);
        } else {
            ++it;
        }
    }
    // Merging by name needs a last step still open to merges (no undo, redo or seal since), an
    // empty redo list and an equal name.
    const bool merge_names = join_ == join::same_name && last_open_to_merge_ && !undo_.empty() &&
                             redo_.empty() && undo_.back().name == cur_.name;
    // join::last does not compare names; it needs only a last step and an empty redo list.
    const bool join_last = join_ == join::last && !undo_.empty() && redo_.empty();
    const bool joining = merge_names || join_last;
    const step* into = joining ? &undo_.back() : nullptr;
    // With a step that already holds a field's earlier value, the swap of that step restores it.
    auto holds = [into](auto pred) {
        return into && std::any_of(into->ops.begin(), into->ops.end(), [&](const op& o) { return pred(o); });
    };
    for (int i = 0; i < page_count; ++i) {
        auto& base = base_props_[static_cast<std::size_t>(i)];
        // The snapshot, the value before the step, is moved into the op; open_step takes a new
        // snapshot next time.
        if (props_of(cfg_.zorlb(i)) == base) continue;
        if (holds([i](const op& o) {
                const auto* p = std::get_if<grid_props_op>(&o);
                return p && p->page == i;
            }))
            continue;
        record(grid_props_op{i, std::make_unique<grid_props>(std::move(base))});
    }
    if (!(flags_now() == base_flags_) &&
        !holds([](const op& o) { return std::holds_alternative<flags_op>(o); }))
        record(flags_op{std::make_unique<flags>(std::move(base_flags_))});

    // The step is taken out and the open state reset before the lists change, so changed()
    // listeners see no open step.
    step s = std::move(cur_);
    const join how = join_;
    reset_open_step();
    seen_flags_ = flags_now();
    // changed() is raised even so: can_undo() and undo_name() counted the open step.
    if (s.ops.empty()) {
        changed();
        return;
    }
    // Joined ops go after the last step's own, so an undo applies them first.
    if (joining) {
        auto& last = undo_.back();
        for (auto& o : s.ops)
            last.ops.push_back(std::move(o));
        last.bytes += s.bytes;
        // A new id, so a clean mark set before the join no longer matches.
        last.id = ++next_id_;
        bytes_ += s.bytes;
        trim_to_limits();
    } else {
        // Named now, because derived_name compares each op with the configuration after the step,
        // which a later undo would swap.
        if (s.name.empty()) s.name = derived_name(s);
        for (auto& r : redo_)
            bytes_ -= r.bytes;
        redo_.clear();
        push_undo(std::move(s));
    }
    // join::none ends merging, join::same_name allows it, and join::last keeps whatever the last
    // step allowed.
    last_open_to_merge_ = how == join::same_name || (joining && last_open_to_merge_);
    changed();
}

void edit_history::push_undo(step s) {
    // Most steps are a few cells: spare capacity would be a third of what they hold.
    s.ops.shrink_to_fit();
    // Each step is also charged its own object and its name's buffer.
    s.bytes += sizeof(step) + text_bytes(s.name);
    // next_id_ only grows, so this id was not given to an earlier state.
    s.id = ++next_id_;
    bytes_ += s.bytes;
    undo_.push_back(std::move(s));
    trim_to_limits();
}

void edit_history::recount(step& s) {
    // Applying a step swaps the values it holds for the configuration's: after undoing a load it holds
    // the loaded rows, not the few it held before.
    std::size_t n = sizeof(step) + text_bytes(s.name);
    for (const auto& o : s.ops)
        n += op_bytes(o);
    // bytes_ covers both lists, so it moves by the difference.
    bytes_ = bytes_ - s.bytes + n;
    s.bytes = n;
}

void edit_history::trim_to_limits() {
    // Only the undo list is trimmed, and one step always stays, so a single step over max_bytes is
    // kept; redo bytes count toward the total.
    while (undo_.size() > 1 && (undo_.size() > max_steps || bytes_ > max_bytes)) {
        bytes_ -= undo_.front().bytes;
        // The oldest state still reachable is now the one after the dropped step, so it takes that
        // id; a clean mark on an older state can no longer match.
        base_id_ = undo_.front().id;
        undo_.pop_front();
    }
}

bool edit_history::undo() {
    // Applying during a transaction would mix with the step being built.
    if (depth_ > 0) return false;
    // Changes made outside any transaction become their own step first, so undo takes them back
    // rather than the step before them.
    commit();
    if (undo_.empty()) return false;
    step s = std::move(undo_.back());
    undo_.pop_back();
    touched t;
    // Applying swaps the configuration's values into s, so the same step redoes them from redo_.
    apply(s, true, t);
    recount(s);
    redo_.push_back(std::move(s));
    // Typing again after an undo starts a new step instead of merging into the one now at the top.
    last_open_to_merge_ = false;
    notify(t);
    // Retaken so a later fields_changed() compares against the fields this undo left.
    seen_flags_ = flags_now();
    changed();
    return true;
}

bool edit_history::redo() {
    if (depth_ > 0) return false;
    commit();
    if (redo_.empty()) return false;
    step s = std::move(redo_.back());
    redo_.pop_back();
    touched t;
    apply(s, false, t);
    recount(s);
    undo_.push_back(std::move(s));
    // A redo grows the undo list, so it is trimmed like a new step.
    trim_to_limits();
    last_open_to_merge_ = false;
    notify(t);
    seen_flags_ = flags_now();
    changed();
    return true;
}

void edit_history::clear() {
    reset_open_step();
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    // A fresh id that no clean mark holds, so is_clean() stays false until set_clean().
    base_id_ = ++next_id_;
    last_open_to_merge_ = false;
    seen_flags_ = flags_now();
    changed();
}

void edit_history::set_clean() {
    // Pending changes outside a transaction become a step first, so they are part of the clean
    // state.
    commit();
    clean_id_ = state_id();
    changed();
}

void edit_history::set_dirty() {
    // No state id is 0 (ids start at 1 and grow), so nothing matches until set_clean().
    clean_id_ = 0;
    changed();
}

bool edit_history::is_clean() const {
    // An open step may hold nothing yet; it counts once it closes.
    return !(open_ && !cur_.ops.empty()) && state_id() == clean_id_;
}

void edit_history::set_recording(bool on) {
    // Clears whichever way it is switched.
    recording_ = on;
    clear();
}

std::string edit_history::undo_name() const {
    // While a step is open, undo would take that step back, so its name is given, derived when
    // none was set.
    if (open_) return cur_.name.empty() ? derived_name(cur_) : cur_.name;
    return undo_.empty() ? std::string() : undo_.back().name;
}

std::string edit_history::redo_name() const {
    // can_redo() is false while a step is open, so the name is then empty.
    return can_redo() ? redo_.back().name : std::string();
}

// --- applying ---

void edit_history::apply(step& s, bool backwards, touched& t) {
    applying_ = true;
    try {
        // Backwards for undo: later ops run first, so a cell op on a row added in the step runs
        // before take_row removes that row.
        if (backwards)
            for (auto it = s.ops.rbegin(); it != s.ops.rend(); ++it)
                apply_op(*it, t);
        else
            for (auto& o : s.ops)
                apply_op(o, t);
    } catch (...) {
        // Only an allocation can fail here; the lists no longer match the configuration.
        applying_ = false;
        clear();
        throw;
    }
    applying_ = false;
}

void edit_history::apply_op(op& o, touched& t) {
    std::visit(overloaded{
                   [&](grid_cell_op& c) {
                       // The op then holds the value the grid had, ready for the reverse swap.
                       cfg_.zorlb(c.page).swap_cell(c.row, c.col, c.cell);
                       t.pages.set(static_cast<std::size_t>(c.page));
                   },
                   [&](grid_row_op& r) {
                       auto& g = cfg_.zorlb(r.page);
                       // in_grid says where the row is. When true, the grid has it and take_row
                       // moves it into the op; when false, the op holds the cells and put_row
                       // restores them. The flag flips on every apply, so one op serves undo and
                       // redo.
                       if (r.in_grid) {
                           g.take_row(r.row, r.cells);
                       } else {
                           g.put_row(r.row, std::move(r.cells));
                           // Leaves the op with empty cells instead of a moved-from vector.
                           r.cells = {};
                       }
                       r.in_grid = !r.in_grid;
                       t.pages.set(static_cast<std::size_t>(r.page));
                   },
                   [&](grid_rows_op& r) {
                       cfg_.zorlb(r.page).swap_rows(r.rows);
                       t.pages.set(static_cast<std::size_t>(r.page));
                   },
                   [&](grid_layout_op& l) {
                       cfg_.zorlb(l.page).swap_layout(l.columns, l.widths, l.hscroll);
                       t.pages.set(static_cast<std::size_t>(l.page));
                   },
                   [&](grid_props_op& p) {
                       swap_props(cfg_.zorlb(p.page), *p.props);
                       t.pages.set(static_cast<std::size_t>(p.page));
                   },
                   [&](port_cell_op& c) {
                       cfg_.ports().swap_cell(c.row, c.col, c.cell);
                       t.ports = true;
                   },
                   [&](port_rows_op& r) {
                       cfg_.ports().swap_rows(r.rows);
                       t.ports = true;
                   },
                   [&](trim_cell_op& c) {
                       cfg_.lb_trim().swap_cell(c.row, c.col, c.text);
                       t.trims = true;
                   },
                   [&](trim_rows_op& r) {
                       cfg_.lb_trim().swap_rows(r.rows);
                       t.trims = true;
                   },
                   [&](flags_op& f) {
                       // swap_flags writes the bare flag, so no page is laid out here; t.bassm is
                       // set only if the flag really changed, across all flag ops.
                       const bool was = cfg_.bassm();
                       swap_flags(*f.value);
                       t.flags = true;
                       t.bassm = t.bassm || was != cfg_.bassm();
                   },
               },
               o);
}

void edit_history::notify(const touched& t) {
    for (int i = 0; i < page_count; ++i) {
        if (!t.pages.test(static_cast<std::size_t>(i))) continue;
        auto& g = cfg_.zorlb(i);
        // An undo can remove rows, so a selection past the new end is cleared before the view
        // redraws.
        if (g.selected_row() >= g.row_count()) g.set_selected_row(-1);
        g.notify_structure();
    }
    if (t.ports) cfg_.ports().structure_changed();
    if (t.trims) cfg_.lb_trim().structure_changed();
    // Raised here, once per undo or redo, after the grids were told.
    if (t.bassm) cfg_.bassm_changed();
    // Raised last, after every touched view was told.
    applied(t);
}

// --- journal ---

void edit_history::cell_changing(const zor_lb& g, int row, int col) {
    // journaling_change runs first because it may keep the whole configuration and set
    // rows_replaced_; the test after it then skips this op.
    if (!journaling_change() || rows_replaced_.test(static_cast<std::size_t>(g.page()))) return;
    record(grid_cell_op{g.page(), row, col, g.stored_cell(row, col)});
}

void edit_history::row_adding(const zor_lb& g, int row) {
    if (!journaling_change() || rows_replaced_.test(static_cast<std::size_t>(g.page()))) return;
    // Recorded with in_grid true and no cells: the row does not exist yet, and take_row fills the
    // op on undo.
    record(grid_row_op{g.page(), row, true, {}});
}

void edit_history::row_removing(zor_lb& g, int row) {
    if (!journaling_change() || rows_replaced_.test(static_cast<std::size_t>(g.page()))) return;
    zor_lb::row_data cells;
    // Only the cells move into the op; the row index is kept for put_row on undo.
    g.swap_row(row, cells);
    record(grid_row_op{g.page(), row, false, std::move(cells)});
}

void edit_history::rows_replacing(zor_lb& g) {
    const auto page = static_cast<std::size_t>(g.page());
    if (!journaling_change() || rows_replaced_.test(page)) return;
    std::vector<zor_lb::row_data> rows;
    g.swap_rows(rows);
    record(grid_rows_op{g.page(), std::move(rows)});
    // Later row and cell changes on this page in the step are not journaled.
    rows_replaced_.set(page);
}

void edit_history::layout_changing(const zor_lb& g) {
    const auto page = static_cast<std::size_t>(g.page());
    if (!journaling_change() || layout_saved_.test(page)) return;
    // The grid is const here, so the layout goes into the op and the grid keeps its own.
    record(grid_layout_op{g.page(), g.horizontal_scroll(), g.columns(), g.column_widths()});
    layout_saved_.set(page);
}

void edit_history::cell_changing(const port_map& m, int row, int col) {
    if (!journaling_change() || ports_replaced_) return;
    record(port_cell_op{row, col, m.at(row, col)});
}

void edit_history::rows_replacing(port_map& m) {
    if (!journaling_change() || ports_replaced_) return;
    std::vector<port_map::row_data> rows;
    m.swap_rows(rows);
    record(port_rows_op{std::move(rows)});
    ports_replaced_ = true;
}

void edit_history::cell_changing(const trim_listbox& t, int row, int col) {
    if (!journaling_change() || trims_replaced_) return;
    record(trim_cell_op{row, col, t.cell(row, col)});
}

void edit_history::rows_replacing(trim_listbox& t) {
    if (!journaling_change() || trims_replaced_) return;
    std::vector<trim_listbox::row_data> rows;
    t.swap_rows(rows);
    record(trim_rows_op{std::move(rows)});
    trims_replaced_ = true;
}

// --- plain fields ---

edit_history::grid_props edit_history::props_of(const zor_lb& g) const {
    // swap_props exchanges these same three fields, so the two must change together.
    return grid_props{g.sname, g.format, g.marks()};
}

void edit_history::swap_props(zor_lb& g, grid_props& p) {
    std::swap(g.sname, p.sname);
    std::swap(g.format, p.format);
    g.swap_marks(p.marks);
}

edit_history::flags edit_history::flags_now() const {
    return flags{cfg_.bassm(), cfg_.dmix_target, cfg_.unit};
}

void edit_history::swap_flags(flags& f) {
    const bool was = cfg_.bassm();
    // set_bassm_flag raises no signal and lays out no page; notify raises the signal instead.
    cfg_.set_bassm_flag(f.bassm);
    f.bassm = was;
    std::swap(cfg_.dmix_target, f.dmix_target);
    std::swap(cfg_.unit, f.unit);
}

// --- names and sizes ---

std::string edit_history::caption(int page) const {
    // A page without a caption gets a number counted from 1: page 3 gives "Page 4".
    if (page >= 0 && page < static_cast<int>(captions_.size()))
        return captions_[static_cast<std::size_t>(page)];
    return "Page " + std::to_string(page + 1);
}

std::string edit_history::derived_name(const step& s) const {
    // Named after the first grid cell changed, when the step adds or removes no rows: what happened to
    // its row, on which page, counted from 1 as the engineer counts the rows on screen.
    const grid_cell_op* first = nullptr;
    bool structural = false;
    bool grids = false, ports = false, trims = false;
    int trim_row = -1;
    bool one_trim_row = true;
    for (const auto& o : s.ops) {
        if (const auto* c = std::get_if<grid_cell_op>(&o)) {
            if (!first) first = c;
            grids = true;
        } else if (std::holds_alternative<grid_row_op>(o) || std::holds_alternative<grid_rows_op>(o) ||
                   std::holds_alternative<grid_layout_op>(o)) {
            structural = grids = true;
        } else if (std::holds_alternative<grid_props_op>(o)) {
            grids = true;
        } else if (std::holds_alternative<port_cell_op>(o) || std::holds_alternative<port_rows_op>(o)) {
            ports = true;
        } else if (const auto* t = std::get_if<trim_cell_op>(&o)) {
            trims = true;
            // A second distinct row clears one_trim_row; repeated edits to the same row keep it.
            if (trim_row >= 0 && trim_row != t->row) one_trim_row = false;
            trim_row = t->row;
        } else if (std::holds_alternative<trim_rows_op>(o)) {
            trims = true;
            one_trim_row = false;
        }
    }
    // Only flag ops remain, because a props op counts as a grid change.
    if (!grids && !ports && !trims) return "Edit Unit";
    if (ports && !grids && !trims) return "Module Names";
    if (trims && !grids && !ports) {
        // The trim list is named by the caption at index page_count, just after the pages.
        const std::string list = caption(page_count);
        // Edits to trim row 2 alone give "Edit <caption> row 3".
        return one_trim_row && trim_row >= 0 ? "Edit " + list + " row " + std::to_string(trim_row + 1)
                                             : "Edit " + list;
    }
    if (!first) {
        // Only page properties: a page name typed in, most often.
        for (const auto& o : s.ops)
            if (const auto* p = std::get_if<grid_props_op>(&o)) {
                // The op holds the name before the step, so a name that differs from the grid's
                // means a rename.
                if (p->props->sname != cfg_.zorlb(p->page).sname) return "Rename " + caption(p->page);
                return "Edit " + caption(p->page);
            }
        return "Edit";
    }
    // Row adds, removals and layout changes make the name page-wide.
    if (structural) return "Edit " + caption(first->page);

    const auto& g = cfg_.zorlb(first->page);
    const int loc = location_column(first->page);
    std::string verb;
    for (const auto& o : s.ops) {
        const auto* c = std::get_if<grid_cell_op>(&o);
        // Only the location cell of the first changed row decides between Assign and Clear.
        if (!c || c->page != first->page || c->row != first->row || c->col != loc) continue;
        // The op holds the text before the step; the grid holds the text after it.
        const bool was = !c->cell.text.empty();
        const bool now = !g.cell_view(c->row, c->col).empty();
        if (!was && now) verb = "Assign";
        if (was && !now) verb = "Clear";
        break;
    }
    // Failing that, a change to the check mark alone, with the text unchanged, names the column:
    // "Check " or "Uncheck " followed by its heading.
    if (verb.empty() && first->cell.text == g.cell_view(first->row, first->col) &&
        first->cell.check != g.cell_check(first->row, first->col)) {
        // A column past the grid's columns gives an empty heading.
        const std::string heading = first->col < g.column_count() ? g.heading(first->col) : std::string();
        verb = (g.cell_check(first->row, first->col) ? "Check " : "Uncheck ") + heading;
    }
    if (verb.empty()) verb = "Edit";
    return verb + " " + caption(first->page) + " row " + std::to_string(first->row + 1);
}

std::size_t edit_history::op_bytes(const op& o) {
    auto cells = [](const zor_lb::row_data& r) {
        std::size_t n = r.cells.capacity() * sizeof(zor_lb::cell_data);
        for (const auto& c : r.cells)
            n += text_bytes(c.text);
        return n;
    };
    // Each op costs the variant's own size, plus vector capacities and the buffers of long
    // strings; unique_ptr payloads add the size of what they point to.
    return sizeof(op) +
           std::visit(
               overloaded{
                   [](const grid_cell_op& c) { return text_bytes(c.cell.text); },
                   [&](const grid_row_op& r) { return cells(r.cells); },
                   [&](const grid_rows_op& r) {
                       // Vectors count by capacity, so spare slots are charged too.
                       std::size_t n = r.rows.capacity() * sizeof(zor_lb::row_data);
                       for (const auto& row : r.rows)
                           n += cells(row);
                       return n;
                   },
                   [](const grid_layout_op& l) {
                       std::size_t n =
                           l.columns.capacity() * sizeof(zor_lb::column_info) + text_bytes(l.widths);
                       for (const auto& c : l.columns)
                           n += text_bytes(c.heading);
                       return n;
                   },
                   [](const grid_props_op& p) { return sizeof(grid_props) + text_bytes(p.props->sname); },
                   [](const port_cell_op& c) { return text_bytes(c.cell.text); },
                   [](const port_rows_op& r) {
                       std::size_t n = r.rows.capacity() * sizeof(port_map::row_data);
                       for (const auto& row : r.rows)
                           for (const auto& c : row.cells)
                               n += text_bytes(c.text);
                       return n;
                   },
                   [](const trim_cell_op& c) { return text_bytes(c.text); },
                   [](const trim_rows_op& r) {
                       std::size_t n = r.rows.capacity() * sizeof(trim_listbox::row_data);
                       for (const auto& row : r.rows)
                           for (const auto& c : row)
                               n += text_bytes(c);
                       return n;
                   },
                   [](const flags_op& f) {
                       // Every string of the unit fields counts its buffer.
                       const auto& u = f.value->unit;
                       return sizeof(flags) + text_bytes(u.serialnumber) + text_bytes(u.address) +
                              text_bytes(u.name) + text_bytes(u.saved_address) + text_bytes(u.saved_name);
                   },
               },
               o);
}

} // namespace orvel
