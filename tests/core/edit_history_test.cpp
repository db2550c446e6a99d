#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/dispatch.h"
#include "base/subr.h"
#include "formats/surround_formats.h"
#include "files/config.h"
#include "files/setup_file.h"
#include "link/orvel_window.h"
#include "app/main_window.h"
#include "app/wm_names.h"

#include "fake_platform.h"

namespace {

using orvel::main_window;
using orvel::zor_lb;

const std::string data = ORVEL_TEST_DATA;
constexpr int aes = 8;

// Everything undo must give back: the setup text, and what the text does not hold (headings, column
// and cell types, widths, marks on every page, the page properties).
// The names a page copies from another each time its tab is chosen ("Param" from "Main Out", the input
// pages' names and meter names) follow that page outside the history: looking at a page is no edit. They
// are left out, as blanks, since undo and redo do not bring them back.
bool copied_when_shown(int page, int col) {
    if (page == orvel::pg_param) return col == orvel::col_name;
    if (page == orvel::pg_main_in || page == orvel::pg_alt_in)
        return col == orvel::col_name || col == orvel::col_meter;
    return false;
}

std::string fingerprint(main_window& m) {
    // Blanked for the setup text, and put back, outside the history.
    orvel::edit_history::pause quiet(m.history());
    std::vector<std::tuple<int, int, int, std::string>> copied;
    for (int i = 0; i < orvel::page_count; ++i) {
        auto& g = m.zorlb(i);
        for (int r = 0; r < g.row_count(); ++r)
            for (int col = 0; col < g.column_count(); ++col)
                if (copied_when_shown(i, col) && !g.cell(r, col).empty()) {
                    copied.emplace_back(i, r, col, g.cell(r, col));
                    g.set_cell(r, col, "");
                }
    }
    std::string out = orvel::files::setup_text(m.cfg());
    for (const auto& [i, r, col, text] : copied)
        m.zorlb(i).set_cell(r, col, text);
    for (int i = 0; i < orvel::page_count; ++i) {
        const auto& g = m.zorlb(i);
        out += "|" + g.sname + "|" + std::to_string(g.format) + "|" + std::to_string(g.marks().fbassm) + "|" +
               g.column_widths() + "|" + std::to_string(g.horizontal_scroll()) + "|" +
               std::to_string(g.marks().rowDmix) + "\n";
        for (int c = 0; c < g.column_count(); ++c)
            out += g.heading(c) + std::to_string(static_cast<int>(g.column_type(c))) +
                   std::to_string(static_cast<int>(g.column_alignment(c))) + ",";
        for (int r = 0; r < g.row_count(); ++r)
            for (int c = 0; c < g.column_count(); ++c)
                out +=
                    std::to_string(static_cast<int>(g.cell_type_at(r, c))) + (g.cell_check(r, c) ? "x" : "");
        out += "\n";
    }
    const auto& u = m.cfg().unit;
    out += u.saved_address + "|" + u.saved_name + "|" + std::to_string(m.cfg().dmix_target);
    return out;
}

// The first line where two fingerprints differ, for a readable failure.
std::string first_difference(const std::string& got, const std::string& want) {
    if (got == want) return {};
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    const auto start = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
    return "at line " +
           std::to_string(std::count(got.begin(), got.begin() + static_cast<long>(start), '\n') + 1) +
           ": got \"" + got.substr(start, at - start + 40) + "\", want \"" +
           want.substr(start, at - start + 40) + "\"";
}

class EditHistory : public ::testing::Test {
protected:
    EditHistory() {
        plat.data_folder = dir.str();
        plat.docs_folder = dir.str();
        std::ofstream(dir.path() / "tavixconfig.ini").put('\n');
        orvel::config::initconfig(plat, "tavixconfig");
        m.open();
    }

    // A grid rule as the editor runs it: outside any transaction, closed once the event is handled.
    template <class F> void grid_event(F&& f) {
        try {
            f();
        } catch (const std::out_of_range&) {
        }
        m.history().commit();
    }

    void assign(int page, int row, int channel) {
        if (m.current_tab() != page) m.TabPanel1_Change(page);
        m.out_dest.set_list_index(aes);
        m.Out_Numb.set_text(std::to_string(channel));
        m.in_dest.set_list_index(aes);
        m.In_Numb.set_text(std::to_string(channel));
        grid_event([&] { m.zorlb(page).Event_CellClick(row, orvel::col_location); });
    }

    void type_in(int page, int row, int col, const std::string& text) {
        grid_event([&] {
            m.zorlb(page).set_cell(row, col, text);
            m.zorlb(page).Event_CellLostFocus(row, col);
        });
    }

    orvel::testing::temp_dir dir;
    orvel::testing::fake_platform plat;
    main_window m{plat};
};

TEST_F(EditHistory, StartsEmptyAfterStartUp) {
    EXPECT_FALSE(m.history().can_undo());
    EXPECT_FALSE(m.history().can_redo());
    EXPECT_FALSE(m.undo());
}

// Long random runs of real handler actions: every undo gives back the configuration as it was before
// the step, every redo as it was after it, and a new step after undos forgets the steps undone.
TEST_F(EditHistory, UndoAndRedoGiveBackEveryState) {
    const std::vector<std::string> files{data + "/blocks_hand.qzt", data + "/orvelctl_small.qzt",
                                         data + "/blocks_bassm_crlf.qzt"};
    ASSERT_TRUE(m.Fileload(files[0]));
    m.history().clear();

    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto& h = m.history();
        h.clear();
        std::vector<std::string> states{fingerprint(m)};
        std::size_t pos = 0;

        for (int n = 0; n < 400; ++n) {
            const int action = pick(22);
            const int tab = m.current_tab();
            auto* page = m.current_page();
            const int row = page && page->row_count() > 0 ? pick(std::min(page->row_count(), 40)) : 0;
            SCOPED_TRACE("action " + std::to_string(n) + " kind " + std::to_string(action) + " tab " +
                         std::to_string(tab));
            if (action == 0 && h.can_undo()) {
                ASSERT_TRUE(m.undo());
                ASSERT_GT(pos, 0u);
                --pos;
                ASSERT_EQ(first_difference(fingerprint(m), states[pos]), "");
                continue;
            }
            if (action == 1 && h.can_redo()) {
                ASSERT_TRUE(m.redo());
                ++pos;
                ASSERT_LT(pos, states.size());
                ASSERT_EQ(first_difference(fingerprint(m), states[pos]), "");
                continue;
            }
            switch (action) {
            case 2:
            case 3:
                m.TabPanel1_Change(pick(orvel::tab_count));
                break;
            case 4:
            case 5:
            case 6:
                if (page) assign(tab, row, 1 + pick(16));
                break;
            case 7:
                if (page) {
                    page->set_selected_row(row);
                    grid_event([&] { page->Event_KeyDown(" "); });
                }
                break;
            case 8:
                if (page) {
                    page->set_selected_row(row);
                    m.kclearentry_Action();
                }
                break;
            case 9:
                m.kclearpage_Action();
                break;
            case 10:
                if (pick(3) == 0) m.kclearall_Action();
                break;
            case 11:
                m.formats.kformat_action(pick(12));
                break;
            case 12:
                m.formats.kbassm_action();
                break;
            case 13:
                m.formats.popdmix.set_list_index(pick(m.formats.popdmix.row_count()));
                break;
            case 14: {
                auto& names = m.names_window();
                const int r = pick(orvel::port_map::port_count);
                if (pick(2) == 0)
                    names.lb_names_Edit(r, 1 + pick(4), pick(2) ? "M" + std::to_string(pick(9)) : "8");
                else
                    names.lb_names_Click(r, 5 + pick(2));
                break;
            }
            case 15: {
                orvel::edit_history::transaction step(h);
                m.lb_trim().set_cell(pick(orvel::trim_listbox::trim_count), 1, std::to_string(pick(30)));
                break;
            }
            case 16:
                if (page) type_in(tab, row, orvel::col_name, "N" + std::to_string(pick(50)));
                break;
            case 17:
                if (tab == orvel::pg_main_out && pick(2) == 0)
                    type_in(tab, row, orvel::col_meter, "M" + std::to_string(pick(9)));
                else if (tab == orvel::pg_main_out || tab == orvel::pg_main_in) {
                    for (const char* text : {"A", "AB", "ABC"})
                        m.toutname.set_text(text), m.tinname.set_text(text);
                }
                break;
            case 18:
                if (tab == orvel::pg_main_out && row < 32) {
                    const int col = orvel::col_lsur + pick(4);
                    grid_event([&] {
                        if (!page->Event_CellClick(row, col))
                            page->set_cell_check(row, col, !page->cell_check(row, col));
                    });
                }
                break;
            case 19:
                if (pick(4) == 0) m.Fileload(files[static_cast<std::size_t>(pick(3))]);
                break;
            case 20:
                if (tab == orvel::pg_pallet && page) {
                    m.set_poprow(row);
                    try {
                        m.palletclose("P" + std::to_string(pick(9)), 1 + pick(13));
                    } catch (const std::out_of_range&) {
                    }
                } else if (tab == orvel::pg_param && page) {
                    m.zorlb_popup(orvel::pg_param, orvel::zor_lb::popup_kind::level, row, 4 + pick(6));
                    m.popclose(pick(16), "");
                }
                break;
            default:
                if (tab == orvel::pg_main_in || tab == orvel::pg_alt_in)
                    m.formats.cbalt.set_value(!m.formats.cbalt.value());
                break;
            }
            const std::string now = fingerprint(m);
            if (h.undo_count() == pos + 1) {
                // A new step: the steps undone before it are gone.
                EXPECT_EQ(h.redo_count(), 0u);
                states.resize(pos + 1);
                states.push_back(now);
                ++pos;
                // Each step undoes and redoes at once too.
                const std::string name = h.undo_name();
                ASSERT_TRUE(m.undo());
                ASSERT_EQ(first_difference(fingerprint(m), states[pos - 1]), "") << "undo of " << name;
                ASSERT_TRUE(m.redo());
                ASSERT_EQ(first_difference(fingerprint(m), now), "") << "redo of " << name;
            } else {
                ASSERT_EQ(h.undo_count(), pos);
                if (now != states[pos]) {
                    // Joined the last step (a name typed on).
                    ASSERT_EQ(h.redo_count(), 0u);
                    ASSERT_GT(pos, 0u);
                    states.resize(pos + 1);
                    states[pos] = now;
                }
            }
        }
        // All the way back, then all the way forward again.
        while (pos > 0) {
            ASSERT_TRUE(m.undo());
            --pos;
            ASSERT_EQ(first_difference(fingerprint(m), states[pos]), "")
                << "undoing to state " << pos << ", " << h.redo_name();
        }
        EXPECT_FALSE(m.undo());
        while (pos + 1 < states.size()) {
            ASSERT_TRUE(m.redo());
            ++pos;
            ASSERT_EQ(first_difference(fingerprint(m), states[pos]), "")
                << "redoing to state " << pos << ", " << h.undo_name();
        }
        EXPECT_FALSE(m.redo());
    }
}

TEST_F(EditHistory, StepNames) {
    auto& main_out = m.zorlb(orvel::pg_main_out);
    const std::string lsur = main_out.heading(orvel::col_lsur);
    struct name_case {
        const char* what;
        std::function<void()> act;
        std::string name;
    };
    const std::vector<name_case> cases{
        {"location click", [&] { assign(orvel::pg_main_out, 20, 3); }, "Assign Main Out row 21"},
        {"space", [&] { main_out.set_selected_row(20), grid_event([&] { main_out.Event_KeyDown(" "); }); },
         "Clear Main Out row 21"},
        {"mark", [&] { grid_event([&] { main_out.set_cell_check(20, orvel::col_lsur, true); }); },
         "Check " + lsur + " Main Out row 21"},
        {"name", [&] { type_in(orvel::pg_main_out, 0, orvel::col_name, "Front"); }, "Edit Main Out row 1"},
        {"clear entry",
         [&] {
             assign(orvel::pg_main_out, 1, 4);
             main_out.set_selected_row(1);
             m.kclearentry_Action();
         },
         "Clear Entry Main Out row 2"},
        {"page name", [&] { m.toutname.set_text("S"), m.toutname.set_text("St"); }, "Rename Main Out"},
        {"format", [&] { m.formats.kformat_action(orvel::formats::fmt_51 + 1); },
         std::string("Format ") + orvel::formats::format_caption(orvel::formats::fmt_51 + 1) + " Main Out"},
        {"bass", [&] { m.formats.kbassm_action(); }, "Bass Management"},
        {"clear page", [&] { m.kclearpage_Action(); }, "Clear Page Main Out"},
        {"module name", [&] { m.names_window().lb_names_Edit(0, 1, "Desk"); }, "Module Names"},
        {"trim",
         [&] {
             orvel::edit_history::transaction t(m.history());
             m.lb_trim().set_cell(4, 1, "3");
         },
         "Edit Trims row 5"},
        {"assign input", [&] { assign(orvel::pg_cue_in, 2, 5); }, "Assign Cue In row 3"},
        {"clear all", [&] { m.kclearall_Action(); }, "Clear All"},
        {"load", [&] { m.Fileload(data + "/blocks_hand.qzt"); }, "Load blocks_hand.qzt"},
    };
    for (const auto& c : cases) {
        const auto before = m.history().undo_count();
        c.act();
        EXPECT_GT(m.history().undo_count(), before) << c.what;
        EXPECT_EQ(m.history().undo_name(), c.name) << c.what;
    }
    // The page name was typed letter by letter: one step, undone at once.
    while (m.history().undo_name() != "Rename Main Out")
        m.undo();
    EXPECT_EQ(main_out.sname, "St");
    m.undo();
    EXPECT_EQ(main_out.sname, "Main");
    EXPECT_EQ(m.history().redo_name(), "Rename Main Out");
}

// "Clear All" is one step: no question, and undo brings everything back, the bass lamp and the format
// keys included. Without a history there is a question, and "No" keeps everything.
TEST_F(EditHistory, ClearAllWithoutAQuestionAndUndone) {
    ASSERT_TRUE(m.Fileload(data + "/blocks_bassm_crlf.qzt"));
    ASSERT_TRUE(m.cfg().bassm());
    m.TabPanel1_Change(orvel::pg_main_out);
    const std::string loaded = fingerprint(m);
    const int format = m.zorlb(orvel::pg_main_out).format;
    ASSERT_GE(format, 0);

    m.kclearall_Action();
    EXPECT_TRUE(plat.questions.empty());
    EXPECT_FALSE(m.formats.kbassm.lit);
    EXPECT_NE(fingerprint(m), loaded);
    EXPECT_EQ(m.history().undo_name(), "Clear All");

    ASSERT_TRUE(m.undo());
    EXPECT_EQ(fingerprint(m), loaded);
    EXPECT_TRUE(m.formats.kbassm.lit);
    EXPECT_TRUE(m.formats.kformat[static_cast<std::size_t>(format)].lit);
    EXPECT_EQ(m.history().redo_name(), "Clear All");

    m.history().set_recording(false);
    m.kclearall_Action();
    EXPECT_EQ(plat.questions, std::vector<std::string>{orvel::clear_all_question});
    EXPECT_EQ(fingerprint(m), loaded);
    EXPECT_FALSE(m.history().can_undo());
}

// What the window shows after an undo follows the configuration: the downmix pop-up, the next-location
// pop-ups after a module name, the unit fields of the device-link window.
TEST_F(EditHistory, WindowFollowsUndo) {
    ASSERT_TRUE(m.Fileload(data + "/blocks_hand.qzt"));
    m.TabPanel1_Change(orvel::pg_param);
    const int target = m.formats.popdmix.list_index();
    m.formats.popdmix.set_list_index(target == 0 ? 1 : 0);
    const std::string changed = fingerprint(m);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.formats.popdmix.list_index(), target);
    EXPECT_EQ(m.cfg().dmix_target, target);
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(fingerprint(m), changed);

    m.out_dest.set_list_index(aes);
    m.names_window().lb_names_Edit(aes, orvel::port_map::col_out_name, "Desk AES");
    m.names_window().BevelButton1_Action();
    EXPECT_EQ(m.out_dest.row(aes), "Desk AES");
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.out_dest.row(aes), "AES");
    EXPECT_EQ(m.out_dest.list_index(), -1); // "Update" left no selection, as before the undo

    const std::string before = m.cfg().unit.name;
    ASSERT_TRUE(m.Fileload(data + "/blocks_odd.qzt"));
    const std::string after = m.link_window().unit.Tunit.text();
    ASSERT_NE(after, before);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.link_window().unit.Tunit.text(), before);
    EXPECT_EQ(m.cfg().unit.name, before);
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(m.link_window().unit.Tunit.text(), after);
}

// The edits of one visit to the port map and the press of "Update" are one step; the next visit's
// edits are another.
TEST_F(EditHistory, PortMapUpdateIsOneStep) {
    auto& names = m.names_window();
    m.history().commit();
    const std::size_t before = m.history().undo_count();
    m.BevelButton4_Action();
    names.lb_names_Edit(aes, orvel::port_map::col_out_name, "Desk AES");
    names.lb_names_Edit(aes, orvel::port_map::col_channels, "8");
    names.lb_names_Click(1, orvel::port_map::col_d2a);
    names.BevelButton1_Action();
    EXPECT_EQ(m.history().undo_count(), before + 1);
    EXPECT_EQ(m.history().undo_name(), "Module Names");
    EXPECT_EQ(m.out_dest.row(aes), "Desk AES");

    m.BevelButton4_Action();
    names.lb_names_Edit(aes, orvel::port_map::col_out_name, "Desk");
    names.BevelButton1_Action();
    EXPECT_EQ(m.history().undo_count(), before + 2);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.out_dest.row(aes), "Desk AES");
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.out_dest.row(aes), "AES");
    EXPECT_EQ(names.lb_names.cell(aes, orvel::port_map::col_channels), "16");
    EXPECT_FALSE(names.lb_names.cell_check(1, orvel::port_map::col_d2a));
}

TEST_F(EditHistory, KeepsAtMostItsStepsAndForgetsOnClear) {
    auto& g = m.zorlb(orvel::pg_meters);
    for (std::size_t i = 0; i < orvel::edit_history::max_steps + 5; ++i)
        type_in(orvel::pg_meters, 0, orvel::col_name, "n" + std::to_string(i));
    EXPECT_EQ(m.history().undo_count(), orvel::edit_history::max_steps);
    EXPECT_GT(m.history().bytes_held(), 0u);
    while (m.undo()) {
    }
    EXPECT_EQ(g.cell(0, orvel::col_name), "n4");
    m.history().clear();
    EXPECT_FALSE(m.history().can_redo());
    EXPECT_EQ(m.history().bytes_held(), 0u);
}

// A cell editor commits its text when focus leaves it, and the click that took the focus may switch
// tabs or press a key in the same event, before the editor's step is committed. The edit stays a step
// of its own: neither taken into the handler's step nor joined to the step before.
TEST_F(EditHistory, UncommittedEditBeforeAHandlerIsItsOwnStep) {
    struct handler_case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<handler_case> cases{
        {"tab switch", [&] { m.TabPanel1_Change(orvel::pg_cue_out); }},
        {"bass key", [&] { m.formats.kbassm_action(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.TabPanel1_Change(orvel::pg_main_out);
        assign(orvel::pg_main_out, 1, 2);
        const std::string assigned = fingerprint(m);
        const auto steps = m.history().undo_count();
        auto& main_out = m.zorlb(orvel::pg_main_out);
        main_out.set_cell(0, orvel::col_name, "typed " + std::string(c.what));
        main_out.Event_CellLostFocus(0, orvel::col_name);
        const std::string typed = fingerprint(m);
        c.act();
        m.history().commit();
        ASSERT_GE(m.history().undo_count(), steps + 1);
        // Undo back to the state after the typing, then once more: only the typing goes.
        while (m.history().undo_count() > steps + 1)
            ASSERT_TRUE(m.undo());
        EXPECT_EQ(first_difference(fingerprint(m), typed), "");
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(first_difference(fingerprint(m), assigned), "");
        EXPECT_EQ(m.history().undo_count(), steps);
    }
}

// Whole lists replaced and then changed again in the same step: the later changes are not journaled,
// yet undo gives back exactly the list before and redo exactly the list after.
TEST_F(EditHistory, ReplacedListsChangedAgainInTheSameStep) {
    ASSERT_TRUE(m.Fileload(data + "/blocks_hand.qzt"));
    m.names_window();
    auto& grid = m.zorlb(orvel::pg_inserts);
    auto& ports = m.cfg().ports();
    auto& trims = m.lb_trim();
    const std::vector<std::function<void()>> steps{
        [&] {
            grid.set_cell(0, 7, "far cell");
            grid.delete_all_rows();
            grid.add_row("a");
            grid.add_row("b");
            grid.set_cell(1, 9, "grown");
            grid.set_cell_check(0, 3, true);
            grid.remove_row(0);
        },
        [&] {
            ports.set_cell(3, orvel::port_map::col_out_name, "before");
            ports.lay_defaults();
            ports.set_cell(3, orvel::port_map::col_out_name, "after");
            ports.set_cell_check(4, orvel::port_map::col_d2a, true);
        },
        [&] {
            trims.set_cell(2, 1, "5");
            trims.Open();
            trims.set_cell(2, 1, "7");
        },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const std::string before = fingerprint(m);
        {
            orvel::edit_history::transaction t(m.history(), "replace");
            steps[i]();
        }
        const std::string after = fingerprint(m);
        ASSERT_NE(after, before);
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(first_difference(fingerprint(m), before), "");
        ASSERT_TRUE(m.redo());
        EXPECT_EQ(first_difference(fingerprint(m), after), "");
    }
}

// The bytes held follow what each step holds now: undoing a load leaves the loaded rows in the redo
// list, and they count.
TEST_F(EditHistory, BytesHeldFollowUndoAndRedo) {
    const auto big = dir.path() / "big.qzt";
    {
        std::ofstream out(big);
        out << "[Flags]\nBass.M\tfalse\n[Pallet]\n";
        for (int r = 0; r < 4000; ++r)
            out << "\tA pallet entry with a long name " << r << "\t5.1\tleft channel of the entry\n";
    }
    m.kclearall_Action();
    m.history().clear();
    ASSERT_TRUE(m.Fileload(big.string()));
    const std::size_t loaded = m.history().bytes_held();
    ASSERT_TRUE(m.undo());
    const std::size_t undone = m.history().bytes_held();
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(m.history().bytes_held(), loaded);
    // "Clear All" holds the loaded rows: what they take.
    m.kclearall_Action();
    const std::size_t rows = m.history().bytes_held() - loaded;
    ASSERT_GT(rows, std::size_t{4000} * 60);
    EXPECT_GT(undone, rows / 2);
    m.history().clear();
    EXPECT_EQ(m.history().bytes_held(), 0u);
}

// Laying a list out as it already is changes nothing: no step, and the steps undone stay to redo.
TEST_F(EditHistory, LayingOutWhatIsThereIsNoStep) {
    struct case_ {
        const char* what;
        std::function<void()> lay;
        std::function<void()> edit;
    };
    auto trims_open = [&] {
        orvel::edit_history::transaction t(m.history());
        m.lb_trim().Open();
    };
    const std::vector<case_> cases{
        {"clear page", [&] { m.kclearpage_Action(); },
         [&] { type_in(orvel::pg_main_out, 0, orvel::col_name, "Front"); }},
        {"default module names", [&] { m.names_window().KClear_Action(); },
         [&] { m.names_window().lb_names_Edit(0, orvel::port_map::col_out_name, "Desk"); }},
        {"trim list", trims_open,
         [&] {
             orvel::edit_history::transaction t(m.history());
             m.lb_trim().set_cell(4, 1, "3");
         }},
    };
    ASSERT_TRUE(m.Fileload(data + "/blocks_hand.qzt"));
    m.TabPanel1_Change(orvel::pg_main_out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.lay();
        c.edit();
        ASSERT_TRUE(m.undo());
        const auto steps = m.history().undo_count();
        const std::string now = fingerprint(m);
        c.lay();
        EXPECT_EQ(fingerprint(m), now);
        EXPECT_EQ(m.history().undo_count(), steps);
        EXPECT_EQ(m.history().redo_count(), 1u);
    }
}

// The unit's address and name typed in the device-link window (or taken from a discovered unit) are
// written by the window's fields, outside any handler: each is a step of its own all the same.
TEST_F(EditHistory, UnitFieldsTypedInTheLinkWindowAreSteps) {
    ASSERT_TRUE(m.Fileload(data + "/blocks_odd.qzt"));
    auto& link = m.link_window();
    const std::string loaded = fingerprint(m);
    const std::string address = link.unit.orvelip.text();
    const auto steps = m.history().undo_count();

    link.unit.orvelip.set_text("10.0.0.9");
    m.history().commit();
    const std::string typed = fingerprint(m);
    link.unit.Tunit.set_text("Stage");
    m.history().commit();
    ASSERT_EQ(m.history().undo_count(), steps + 2);

    ASSERT_TRUE(m.undo());
    EXPECT_EQ(first_difference(fingerprint(m), typed), "");
    EXPECT_EQ(link.unit.Tunit.text(), m.cfg().unit.name);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(first_difference(fingerprint(m), loaded), "");
    EXPECT_EQ(link.unit.orvelip.text(), address);
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(link.unit.orvelip.text(), "10.0.0.9");
    EXPECT_EQ(m.cfg().unit.address, "10.0.0.9");
}

// A load that stops part way is one step all the same, closed while the error unwinds; a file that is
// not a setup file makes none.
TEST_F(EditHistory, PartLoadIsOneStepAndARefusedFileNone) {
    const auto part = dir.path() / "part.qzt";
    const auto other = dir.path() / "other.txt";
    std::ofstream(part) << "[Flags]\nBass.M\ttrue\nIP Address\t10.1.1.1\nModule\t99\tX\t8\n[Main Speakers]\n";
    std::ofstream(other) << "not a setup file\n";
    const std::string before = fingerprint(m);
    const auto steps = m.history().undo_count();

    EXPECT_FALSE(m.Fileload(other.string()));
    EXPECT_EQ(fingerprint(m), before);
    EXPECT_EQ(m.history().undo_count(), steps);
    EXPECT_FALSE(m.history().can_undo());

    EXPECT_THROW(m.Fileload(part.string()), std::out_of_range);
    const std::string partly = fingerprint(m);
    ASSERT_NE(partly, before);
    ASSERT_EQ(m.history().undo_count(), steps + 1);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(first_difference(fingerprint(m), before), "");
    EXPECT_FALSE(m.formats.kbassm.lit);
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(first_difference(fingerprint(m), partly), "");
    EXPECT_TRUE(m.formats.kbassm.lit);
}

// A load is one swap of the configuration, whatever the file does on the way: a file that switches
// bass management on and off (each time laying the speaker pages out again) costs the step no more
// than one that switches it once.
TEST_F(EditHistory, LoadHoldsOneCopyWhateverTheFileDoes) {
    const std::string before = fingerprint(m);
    std::size_t held[2] = {};
    for (int k = 0; k < 2; ++k) {
        const auto file = dir.path() / ("toggles" + std::to_string(k) + ".qzt");
        {
            std::ofstream out(file);
            out << "[Flags]\n";
            for (int i = 0; i < 1 + 50 * k; ++i)
                out << "Bass.M\tTrue\nBass.M\tfalse\n";
            out << "Bass.M\tTrue\n[Cue Outputs]\n\tCue\tAES\t1\t513\n";
        }
        m.history().clear();
        ASSERT_TRUE(m.Fileload(file.string()));
        held[k] = m.history().bytes_held();
        const std::string loaded = fingerprint(m);
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(first_difference(fingerprint(m), before), "");
        ASSERT_TRUE(m.redo());
        EXPECT_EQ(first_difference(fingerprint(m), loaded), "");
        ASSERT_TRUE(m.undo());
    }
    EXPECT_EQ(held[1], held[0]);
}

// A step whose journal passes its budget keeps the configuration as it was before it instead: more
// changes cost it nothing more, and undo and redo still give back both states.
TEST_F(EditHistory, StepPastItsBudgetKeepsTheConfigurationBeforeIt) {
    const std::string before = fingerprint(m);
    std::size_t held[2] = {};
    std::string after;
    for (int k = 0; k < 2; ++k) {
        m.history().clear();
        m.history().set_step_budget(256);
        {
            orvel::edit_history::transaction step(m.history(), "Rename");
            auto& g = m.zorlb(orvel::pg_cue_out);
            for (int pass = 0; pass <= k * 4; ++pass)
                for (int r = 0; r < g.row_count(); ++r)
                    g.set_cell(r, orvel::col_name,
                               "A name long enough to take heap room " + std::to_string(pass) + "/" +
                                   std::to_string(r));
            m.zorlb(orvel::pg_meters).add_row("Extra");
            m.zorlb(orvel::pg_inserts).remove_row(0);
        }
        held[k] = m.history().bytes_held();
        after = fingerprint(m);
        ASSERT_EQ(m.history().undo_count(), 1u);
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(first_difference(fingerprint(m), before), "");
        ASSERT_TRUE(m.redo());
        EXPECT_EQ(first_difference(fingerprint(m), after), "");
        ASSERT_TRUE(m.undo());
    }
    EXPECT_EQ(held[1], held[0]);
}

// The change that passes the budget may be a row just added: the configuration kept is the one before
// the step, without that row.
TEST_F(EditHistory, RowAddedAsTheStepPassesItsBudgetIsNotKeptAsBefore) {
    const std::string before = fingerprint(m);
    m.history().set_step_budget(1);
    {
        orvel::edit_history::transaction step(m.history(), "Add");
        m.zorlb(orvel::pg_cue_out).set_cell(0, orvel::col_name, "Cue A");
        m.zorlb(orvel::pg_meters).add_row("Extra");
    }
    const std::string after = fingerprint(m);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(first_difference(fingerprint(m), before), "");
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(first_difference(fingerprint(m), after), "");
}

// Running out of memory in a handler is told, not dropped: the handler stopped part way.
TEST_F(EditHistory, AllocationFailureInAHandlerIsReported) {
    plat.messages.clear();
    orvel::dispatch(plat, [] { throw std::bad_alloc(); });
    EXPECT_EQ(plat.messages, std::vector<std::string>{orvel::out_of_memory_text});
}

} // namespace
