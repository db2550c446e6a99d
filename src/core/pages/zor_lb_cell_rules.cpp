// Click, key and end-of-edit rules of the page grid, and the clearing and level operations the main
// window calls.
#include <stdexcept>

#include "pages/trim_listbox.h"
#include "pages/zor_lb.h"

namespace orvel {

namespace {

constexpr const char* assigned_text = "Assigned, Delete using space bar key to Change";
constexpr const char* select_first_text = "Select first item to delete";

// Writes the next location of one side into three cells of a row: module, channel, reference.
void query_into(zor_lb& g, int row, int first_col, bool is_output) {
    const location loc = g.raise_getlocation(is_output);
    g.set_cell(row, first_col, loc.module);
    g.set_cell(row, first_col + 1, loc.chanel);
    g.set_cell(row, first_col + 2, loc.ref);
}

// Rows named "x1" to "x52" (or "<prefix> x..") become their own meter name when they are assigned.
void meter_rule(zor_lb& g, int row) {
    std::string name = g.cell(row, col_name);
    if (auto space = name.find(' '); space != std::string::npos) name.erase(0, space + 1);
    if (!name.empty() && name[0] == 'x') g.set_cell(row, col_meter, name);
}

} // namespace

bool zor_lb::Event_CellClick(int row, int col, int, int) {
    // The view only clicks existing rows; anything else is ignored rather than reported.
    if (row < 0 || row >= row_count()) return false;

    if (col == col_location && !cell(row, col_ref).empty()) {
        raise_message(assigned_text);
    } else {
        switch (page_) {
        case pg_main_out:
        case pg_alt_out:
        case pg_mini:
            if (col == col_location) {
                foutput = true;
                query_into(*this, row, col_location, true);
                if (page_ == pg_main_out) meter_rule(*this, row);
                raise_setnext(true);
            } else if (col == col_insert) {
                raise_popup(popup_kind::insert, row, col_insert);
            }
            break;
        case pg_cue_out:
            if (col == col_location) {
                foutput = true;
                if (row < 10) {
                    query_into(*this, row, col_location, true);
                    raise_outchange(row);
                    raise_setnext(true);
                }
            }
            break;
        case pg_talk_out:
        case pg_meters:
            if (col == col_location) {
                foutput = true;
                query_into(*this, row, col_location, true);
                raise_outchange(row);
                raise_setnext(true);
            }
            break;
        case pg_dmix:
            if (col == col_location) {
                query_into(*this, row, col_location, foutput);
                raise_setnext(foutput);
            }
            break;
        case pg_param:
            if (col != col_name && col != col_ref) raise_popup(popup_kind::level, row, col);
            break;
        case pg_main_in:
        case pg_alt_in:
            if (col == col_location) {
                foutput = false;
                query_into(*this, row, col_location, false);
                // Under 5.1 the surround inputs also feed the rear rows.
                if (format == 2 && row == 5) query_into(*this, 1, col_location, false);
                if (format == 2 && row == 6) query_into(*this, 3, col_location, false);
                raise_setnext(false);
            }
            break;
        case pg_pallet:
            if (col == col_name) {
                // Entries are filled from the top without gaps; only an entry's first row is named.
                if (cell(row, col_pallet_chan_name).empty()) {
                    if (row != 0 && cell(row - 1, col_pallet_chan_name).empty()) return true;
                    raise_popup(popup_kind::pallet_entry, row, col_name);
                } else if (cell(row, col_name).empty()) {
                    return true;
                }
            } else if (col == col_pallet_in_location) {
                if (!cell(row, col_pallet_in_location).empty()) {
                    raise_message(assigned_text);
                } else if (!cell(row, col_pallet_chan_name).empty()) {
                    foutput = false;
                    query_into(*this, row, col_pallet_in_location, false);
                    raise_setnext(false);
                }
            }
            break;
        case pg_cue_in:
        case pg_talk_in:
            if (col == col_location) {
                foutput = false;
                query_into(*this, row, col_location, false);
                raise_setnext(false);
            }
            break;
        case pg_inserts:
            if (col == col_location) {
                foutput = false;
                query_into(*this, row, col_location, false);
                raise_setnext(false);
            } else if (col == col_send_location) {
                if (!cell(row, col_send_ref).empty()) {
                    raise_message(assigned_text);
                } else {
                    foutput = true;
                    query_into(*this, row, col_send_location, true);
                    raise_setnext(true);
                }
            }
            break;
        default:
            break;
        }
    }

    // "L.Sur", "R.Sur", "L.Back" and "R.Back" are exclusive on "Main Out": the view toggles the clicked
    // one after this.
    if (page_ == pg_main_out && col >= col_lsur && col <= col_rback) {
        for (int c = col_lsur; c <= col_rback; ++c)
            if (c != col) set_cell_check(row, c, false);
    }

    raise_errorrun();
    return false;
}

bool zor_lb::Event_CellEdit(int row, int col, const std::string& text) {
    if (row < 0 || row >= row_count()) throw std::out_of_range("zor_lb row");
    if (speaker_page() && col == col_trim) {
        const auto trim = typed_trim(text);
        if (!trim) {
            raise_status(trim_refusal(heading(col), text));
            return false;
        }
        set_cell(row, col, *trim);
        raise_status({});
        return true;
    }
    set_cell(row, col, text);
    return true;
}

void zor_lb::Event_CellLostFocus(int row, int col) {
    if (row < 0 || row >= row_count()) return;

    // The setup file separates fields with tabs and rows with line ends: an edited cell may hold neither.
    std::string text = cell(row, col);
    bool changed = false;
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
            changed = true;
        }
    }
    if (changed) set_cell(row, col, text);

    if (col == col_name) {
        if (text.empty() || text[0] == '(') set_cell(row, col_name, {});
    } else if (col == col_meter && page_ == pg_main_out) {
        raise_setmeterout(row, cell(row, col_meter));
    }
}

bool zor_lb::Event_KeyDown(const std::string& key) {
    if (key.size() == 1 && (key[0] == ' ' || key[0] == '\b') && selected_row() >= 0) {
        Clearentry1(selected_row());
        raise_errorrun();
    }
    return false;
}

bool zor_lb::Event_SortColumn(int) {
    return true;
}

void zor_lb::Clearentry(int row) {
    if (page_ != pg_pallet) {
        Clearentry1(row);
        return;
    }
    // Deletes a whole pallet entry: its first row, which carries the format, and its continuation rows.
    if (row < 0 || row >= row_count() || cell(row, col_pallet_format).empty()) {
        raise_message(select_first_text);
        return;
    }
    batch b(*this);
    remove_row(row);
    while (row < row_count() && cell(row, col_name).empty() && !cell(row, col_pallet_chan_name).empty()) {
        remove_row(row);
        add_row();
    }
}

void zor_lb::Clearentry1(int row) {
    // No selected row: nothing to clear.
    if (row < 0 || row >= row_count()) return;
    auto clear = [&](int first, int last) {
        for (int c = first; c <= last; ++c)
            set_cell(row, c, {});
    };
    if (page_ == pg_pallet) {
        clear(3, 5);
        return;
    }
    clear(col_location, col_ref);
    if (speaker_page()) clear(col_insert, col_insert);
    if (page_ == pg_inserts) clear(col_send_location, col_send_ref);
}

void zor_lb::Assign_db(const std::string& text, int row, int col) {
    set_cell(row, col, text);
}

} // namespace orvel
