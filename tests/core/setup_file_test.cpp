#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "base/dispatch.h"
#include "pages/configuration.h"
#include "pages/trim_listbox.h"
#include "files/config.h"
#include "files/file_dialogs.h"
#include "files/read_file.h"
#include "files/setup_file.h"
#include "files/text_lines.h"
#include "link/orvel_window.h"
#include "app/main_window.h"
#include "app/wm_names.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace {

using namespace orvel;
using orvel::testing::fake_platform;
using orvel::testing::slurp;
using orvel::testing::temp_dir;
using orvel::testing::write;

std::string fixture(const std::string& name) {
    return slurp(std::filesystem::path(ORVEL_TEST_DATA) / "setup" / name);
}

// Compares two setup texts line by line and reports the first difference only.
void expect_same_text(const std::string& actual, const std::string& expected) {
    auto a = files::split_lines(actual);
    auto e = files::split_lines(expected);
    for (std::size_t i = 0; i < a.size() && i < e.size(); ++i)
        if (a[i] != e[i]) {
            ADD_FAILURE() << "line " << i + 1 << ": \"" << a[i] << "\" instead of \"" << e[i] << "\"";
            return;
        }
    EXPECT_EQ(a.size(), e.size());
    EXPECT_EQ(actual.size(), expected.size());
}

bool check_col(const zor_lb& page, int c) {
    return page.speaker_page() && c >= 9 && c <= 15;
}

// A window as after start-up, over a preferences store in a fresh folder.
class SetupFile : public ::testing::Test {
protected:
    void SetUp() override {
        plat.data_folder = dir.str();
        plat.docs_folder = dir.str();
        config::initconfig(plat, "tavixconfig");
        plat.messages.clear();
        w.open();
    }
    std::string in_dir(const std::string& name) const { return (dir.path() / name).string(); }

    // Every cell, mark, page name and format, the port map, the flags and the unit fields get values
    // that differ from the defaults.
    static void edit_everything(main_window& m) {
        m.cfg().set_bassm(true);
        for (int p = 0; p < page_count; ++p) {
            auto& page = m.zorlb(p);
            if (p == pg_cue_out) page.add_row("extra");
            if (p == pg_inserts) page.remove_row(0);
            for (int r = 0; r < page.row_count(); ++r)
                for (int c = 0; c < page.column_count(); ++c) {
                    if (check_col(page, c))
                        page.set_cell_check(r, c, r < 32 && (r + c) % 2 == 0);
                    else
                        page.set_cell(r, c,
                                      std::to_string(p) + "/" + std::to_string(r) + "/" + std::to_string(c));
                }
            page.sname = "Name \xC3\xA9 " + std::to_string(p);
            page.format = p % 12;
        }
        auto& map = m.names_window().lb_names;
        for (int i = 0; i < map.row_count(); ++i) {
            for (int c = 1; c <= 4; ++c)
                map.set_cell(i, c, "m" + std::to_string(i) + "." + std::to_string(c));
            map.set_cell_check(i, 5, i % 2 == 0);
            map.set_cell_check(i, 6, i % 3 == 0);
        }
        auto& link = m.link_window();
        link.unit.serialnumber = "0 A FF 10 1 2 3 4 5 6 ";
        link.unit.orvelip.set_text("127.0.1.44");
        link.unit.Tunit.set_text("Room B");
        for (int r = 0; r < m.lb_trim().row_count(); ++r)
            m.lb_trim().set_cell(r, 1, "-" + std::to_string(r));
    }

    temp_dir dir;
    fake_platform plat;
    main_window w{plat};
};

TEST_F(SetupFile, FullyEditedConfigurationRoundTrips) {
    edit_everything(w);
    const auto path = in_dir("studio.qzt");
    ASSERT_TRUE(w.save_setup_file(path));
    const auto text = slurp(path);

    fake_platform plat2;
    main_window back(plat2);
    back.open();
    back.Fileload(path);

    EXPECT_EQ(back.window.title(), "studio.qzt[*] - Orvel Tavix  1.0");
    for (int p = 0; p < page_count; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        auto& a = w.zorlb(p);
        auto& b = back.zorlb(p);
        ASSERT_EQ(b.row_count(), a.row_count());
        for (int r = 0; r < a.row_count(); ++r)
            for (int c = 0; c < a.column_count(); ++c) {
                if (check_col(a, c))
                    ASSERT_EQ(b.cell_check(r, c), a.cell_check(r, c)) << r << "," << c;
                else
                    ASSERT_EQ(b.cell(r, c), a.cell(r, c)) << r << "," << c;
            }
        if (p <= pg_mini || p == pg_main_in || p == pg_alt_in) {
            EXPECT_EQ(b.sname, a.sname);
            EXPECT_EQ(b.format, a.format);
        }
    }
    const auto& ma = w.names_window().lb_names;
    const auto& mb = back.names_window().lb_names;
    for (int i = 0; i < ma.row_count(); ++i)
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(mb.cell(i, c), ma.cell(i, c)) << i << "," << c;
            EXPECT_EQ(mb.cell_check(i, c), ma.cell_check(i, c)) << i << "," << c;
        }
    EXPECT_TRUE(back.formats.kbassm.lit);
    EXPECT_EQ(back.link_window().unit.serialnumber, "0 A FF 10 1 2 3 4 5 6 ");
    EXPECT_EQ(back.link_window().unit.orvelip.text(), "127.0.1.44");
    EXPECT_EQ(back.link_window().unit.Tunit.text(), "Room B");
    for (int r = 0; r < w.lb_trim().row_count(); ++r)
        EXPECT_EQ(back.lb_trim().cell(r, 1), w.lb_trim().cell(r, 1)) << r;
    EXPECT_NE(text.find("\n[Trims]\n"), std::string::npos);

    // Writing the loaded model gives the same bytes, the trims included.
    expect_same_text(files::setup_text(back.cfg()), text);
}

TEST(SetupFileWriter, SectionsComeInWriterOrder) {
    configuration c;
    c.ports().lay_defaults();
    const auto text = files::setup_text(c);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    auto lines = files::split_lines(text);
    std::vector<std::string> headers;
    std::size_t dmix = 0, smix = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '[') continue;
        headers.push_back(lines[i]);
        if (lines[i] == "[DMix]") dmix = i;
        if (lines[i] == "[SMix]") smix = i;
    }
    const std::vector<std::string> expected{
        "[Flags]",  "[Main Speakers]", "[Alt Speakers]", "[Mini Speakers]", "[Cue Outputs]", "[T/B Out]",
        "[Meters]", "[DMix]",          "[SMix]",         "[Param]",         "[Main]",        "[Alt]",
        "[Cue In]", "[T/B In]",        "[Inserts]",      "[Pallet]",        "[Trims]"};
    EXPECT_EQ(headers, expected);
    EXPECT_EQ(smix - dmix, 9u);
    EXPECT_EQ(lines[1], "Bass.M\tfalse");
    EXPECT_EQ(lines[5].substr(0, 9), "Module\t0\t");
    EXPECT_EQ(std::count(lines[5].begin(), lines[5].end(), '\t'), 7);
    EXPECT_EQ(lines[20], "[Main Speakers]");
    EXPECT_EQ(lines[21], "<Name>\tMain");
    EXPECT_EQ(lines[22], "<Format>\t-1");
}

// A value runs to the end of its line: a line break in one, of either kind, is written as a space, so the
// value stays on its line and every line after it keeps its place.
TEST(SetupFileWriter, LineBreaksInValuesAreWrittenAsSpaces) {
    // clang-format off
    const struct { const char* name; std::string value; std::string written; } cases[] = {
        {"LF",    "Room\nB",   "Room B"},
        {"CR",    "Room\rB",   "Room B"},
        {"CR LF", "Room\r\nB", "Room  B"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configuration cfg;
        cfg.ports().lay_defaults();
        cfg.unit.serialnumber = cfg.unit.address = cfg.unit.name = c.value;
        cfg.zorlb(pg_main_out).sname = c.value;
        const auto lines = files::split_lines(files::setup_text(cfg));
        ASSERT_GT(lines.size(), 22u);
        EXPECT_EQ(lines[2], "SerialNo.\t" + c.written);
        EXPECT_EQ(lines[3], "IP Address\t" + c.written);
        EXPECT_EQ(lines[4], "Orvel name\t" + c.written);
        EXPECT_EQ(lines[20], "[Main Speakers]");
        EXPECT_EQ(lines[21], "<Name>\t" + c.written);
    }
}

TEST(SetupFileLines, EveryLineEndSplitsAndOnlyALeadingByteOrderMarkIsDropped) {
    using lines = std::vector<std::string>;
    // clang-format off
    const struct { const char* name; std::string text; lines expected; } cases[] = {
        {"empty text",                "",                          {}},
        {"last line without end",     "a\nb",                      {"a", "b"}},
        {"mixed ends",                "a\r\nb\rc\nd\r",            {"a", "b", "c", "d"}},
        {"CR then CR LF",             "a\r\r\nb",                  {"a", "", "b"}},
        {"LF then CR",                "a\n\rb",                    {"a", "", "b"}},
        {"blank lines kept",          "\n\na\n",                   {"", "", "a"}},
        {"leading mark dropped",      "\xEF\xBB\xBF[Flags]\r",     {"[Flags]"}},
        {"mark inside the text kept", "a\n\xEF\xBB\xBF[Meters]",   {"a", "\xEF\xBB\xBF[Meters]"}},
        {"zero byte kept",            std::string("a\0b\n", 4),    {std::string("a\0b", 3)}},
        {"CR far after the LFs",      "a\nb\nc\n\nd\re",           {"a", "b", "c", "", "d", "e"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(files::split_lines(c.text), c.expected) << c.name;
        // The reader's walk over the lines is the same, without the empty ones.
        lines nonempty, walked;
        for (const auto& l : c.expected)
            if (!l.empty()) nonempty.push_back(l);
        files::for_each_nonempty_line(c.text, [&](std::string_view l) { walked.emplace_back(l); });
        EXPECT_EQ(walked, nonempty) << c.name;
    }
}

TEST_F(SetupFile, UpperCaseHeadersLoadLikeTheWrittenFile) {
    edit_everything(w);
    const auto text = files::setup_text(w.cfg());
    std::string upper;
    for (const auto& l : files::split_lines(text)) {
        std::string u = l;
        if (!u.empty() && (u[0] == '[' || u[0] == '<'))
            for (auto& ch : u)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        upper += u + "\r\n";
    }
    write(dir.path() / "upper.qzt", upper);
    // Page names are values, not headers: restore their case through a plain load first.
    fake_platform plat2;
    main_window back(plat2);
    back.open();
    back.Fileload(in_dir("upper.qzt"));
    for (int p : {0, 1, 2, 8, 9})
        back.zorlb(p).sname = w.zorlb(p).sname;
    expect_same_text(files::setup_text(back.cfg()), text);
}

struct tolerance_case {
    const char* file;
    std::function<void(main_window&)> prepare;
    std::function<void(main_window&)> check;
};

const std::vector<tolerance_case>& tolerance_cases() {
    static const std::vector<tolerance_case> cases{
        {"flags_only.qzt", nullptr,
         [](main_window& m) {
             EXPECT_TRUE(m.formats.kbassm.lit);
             EXPECT_EQ(m.link_window().unit.serialnumber, "1 2 FF ");
             EXPECT_EQ(m.link_window().unit.orvelip.text(), "127.0.0.9");
             EXPECT_EQ(m.link_window().unit.Tunit.text(), "Studio\tA");
             EXPECT_EQ(m.zorlb(pg_main_out).row_count(), 64);
             EXPECT_EQ(m.zorlb(pg_main_out).cell(0, 0), "Left");
             EXPECT_EQ(m.zorlb(pg_pallet).row_count(), 256);
         }},
        {"bass_off.qzt", [](main_window& m) { m.cfg().set_bassm(true); },
         [](main_window& m) {
             EXPECT_FALSE(m.formats.kbassm.lit);
             EXPECT_FALSE(m.zorlb(pg_main_out).marks().fbassm);
         }},
        {"mixed_case.qzt", nullptr,
         [](main_window& m) {
             auto& p0 = m.zorlb(pg_main_out);
             EXPECT_EQ(p0.sname, "Big Room");
             EXPECT_EQ(p0.format, 0);
             ASSERT_EQ(p0.row_count(), 1);
             EXPECT_EQ(p0.cell(0, 0), "Left");
             EXPECT_EQ(p0.cell(0, 3), "512");
             EXPECT_EQ(m.zorlb(pg_alt_in).format, 4);
             EXPECT_EQ(m.zorlb(pg_alt_in).row_count(), 2);
             EXPECT_EQ(m.zorlb(pg_main_in).sname, "Main");
         }},
        {"short_dmix.qzt", nullptr,
         [](main_window& m) {
             // The stereo-mix rows keep their places after the eight downmix rows.
             auto& d = m.zorlb(pg_dmix);
             ASSERT_EQ(d.row_count(), 10);
             const char* names[] = {
                 "D1",          "D2",          "D3",           "Down Mix Rb", "Down Mix Right",
                 "Down Mix Ls", "Down Mix Rs", "Down Mix LFE", "S1",          "S2"};
             for (int r = 0; r < 10; ++r)
                 EXPECT_EQ(d.cell(r, 0), names[r]);
             EXPECT_EQ(d.cell(3, col_ref), "");
         }},
        {"smix_before_dmix.qzt", nullptr,
         [](main_window& m) {
             ASSERT_EQ(m.zorlb(pg_dmix).row_count(), 1);
             EXPECT_EQ(m.zorlb(pg_dmix).cell(0, 0), "D1");
         }},
        {"module_lines.qzt",
         [](main_window& m) {
             auto& map = m.names_window().lb_names;
             for (int c = 1; c <= 4; ++c)
                 map.set_cell(3, c, "old");
             map.set_cell_check(3, 5, true);
             map.set_cell_check(3, 6, true);
         },
         [](main_window& m) {
             const auto& map = m.names_window().lb_names;
             EXPECT_EQ(map.cell(3, 1), "Only");
             for (int c = 2; c <= 4; ++c)
                 EXPECT_EQ(map.cell(3, c), "");
             EXPECT_FALSE(map.cell_check(3, 5));
             EXPECT_FALSE(map.cell_check(3, 6));
             EXPECT_EQ(map.cell(4, 1), "Out4");
             EXPECT_EQ(map.cell(4, 2), "16");
             EXPECT_EQ(map.cell(4, 3), "In4");
             EXPECT_EQ(map.cell(4, 4), "2");
             EXPECT_TRUE(map.cell_check(4, 5));
             EXPECT_TRUE(map.cell_check(4, 6));
             EXPECT_EQ(m.zorlb(pg_main_out).row_count(), 64);
         }},
    };
    return cases;
}

// Every tolerance fixture, read with each of the three line ends.
TEST_F(SetupFile, ReaderTolerance) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        for (const auto& c : tolerance_cases()) {
            SCOPED_TRACE(std::string(c.file) + (eol[0] == '\n' ? " LF" : eol[1] ? " CRLF" : " CR"));
            fake_platform p;
            main_window m(p);
            m.open();
            if (c.prepare) c.prepare(m);
            std::string text;
            for (const auto& l : files::split_lines(fixture(c.file)))
                text += l + eol;
            write(dir.path() / c.file, text);
            m.Fileload(in_dir(c.file));
            EXPECT_EQ(m.window.title(), std::string(c.file) + "[*] - Orvel Tavix  1.0");
            c.check(m);
            EXPECT_TRUE(p.messages.empty());
        }
    }
}

// Hand-made files (tests/data/setup/resave): mixed-case headers and keys, sections out of order or
// missing, short lines, a short "D.Mix" page, a Module line past the map; odd_lines adds repeated and
// unknown sections, a header with trailing spaces, "<Name>"/"<Format>" lines with odd spacing, check
// fields "x", " X ", "XX" and a last field "X ", Module lines with odd indexes and marks (also under
// "[Trims]"), key values with spaces, and a last line without a line end. Each is loaded the way start-up
// loads the last file, under each of the three line ends, and saved with "Save File". The expected
// files were worked out from the defaults (saved_defaults.qzt, a file holding only "[Flags]" saved again)
// by the rules of the format.
TEST_F(SetupFile, StartUpLoadThenSaveFileWritesTheExpectedFile) {
    // clang-format off
    const struct { const char* name; const char* expected; std::vector<std::string> messages; } cases[] = {
        {"header_only",  "saved_defaults.qzt",           {}},
        {"mixed_case",   "resave/mixed_case.expected",   {}},
        {"short_lines",  "resave/short_lines.expected",  {}},
        {"out_of_order", "resave/out_of_order.expected", {}},
        {"unassigned",   "resave/unassigned.expected",   {}},
        {"bad_module",   "resave/bad_module.expected",   {out_of_bounds_text}},
        {"odd_lines",    "resave/odd_lines.expected",    {}},
    };
    // clang-format on
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (eol[0] == '\n' ? " LF" : eol[1] ? " CRLF" : " CR"));
            std::string text;
            for (const auto& l : files::split_lines(fixture(std::string("resave/") + c.name + ".qzt")))
                text += l + eol;
            const auto in = in_dir(std::string(c.name) + ".qzt");
            write(in, text);
            config::putstring(qzsr::last_file_key, in);

            fake_platform p;
            main_window m(p);
            m.open();
            EXPECT_EQ(p.messages, c.messages);
            p.save_answers.push_back(in_dir("saved"));
            p.answers.push_back(true); // replace the file of the case before
            m.BevelButton3_Action();
            expect_same_text(slurp(in_dir("saved.qzt")), fixture(c.expected));
        }
    }
}

TEST_F(SetupFile, ModuleRowOutsideTheMapStopsTheLoad) {
    const auto path = std::filesystem::path(ORVEL_TEST_DATA) / "setup" / "bad_module.qzt";
    EXPECT_THROW(w.Fileload(path.string()), std::out_of_range);
    EXPECT_EQ(w.zorlb(pg_main_out).row_count(), 1);
    EXPECT_EQ(w.zorlb(pg_meters).row_count(), 8);

    // At start-up the error is shown, not thrown.
    config::putstring(qzsr::last_file_key, path.string());
    fake_platform p;
    main_window m(p);
    m.open();
    EXPECT_EQ(p.messages, std::vector<std::string>{out_of_bounds_text});
}

TEST_F(SetupFile, MissingFileChangesNothing) {
    const auto title = w.window.title();
    w.Fileload("");
    w.Fileload(in_dir("gone.qzt"));
    // A FIFO is not opened (that would wait for a writer), nor is a folder.
    ::mkfifo(in_dir("pipe.qzt").c_str(), 0644);
    std::filesystem::create_directory(in_dir("folder.qzt"));
    EXPECT_FALSE(w.Fileload(in_dir("pipe.qzt")));
    EXPECT_FALSE(w.Fileload(in_dir("folder.qzt")));
    EXPECT_EQ(w.window.title(), title);
    EXPECT_EQ(w.zorlb(pg_main_out).row_count(), 64);
    EXPECT_TRUE(plat.messages.empty());
}

// A file past the size limit is refused with its reason before any of it is read.
TEST_F(SetupFile, FileTooLargeIsRefusedWithItsReason) {
    const auto title = w.window.title();
    const auto first = w.zorlb(pg_main_out).cell(0, col_name);
    write(dir.path() / "big.qzt", "[Main speakers]\n\tBig\n");
    std::filesystem::resize_file(dir.path() / "big.qzt", files::max_input_bytes + 1);
    EXPECT_FALSE(w.Fileload(in_dir("big.qzt")));
    EXPECT_EQ(plat.messages, std::vector<std::string>{"\"big.qzt\" is not loaded: it is larger than 64 MB"});
    EXPECT_EQ(w.window.title(), title);
    EXPECT_EQ(w.zorlb(pg_main_out).cell(0, col_name), first);
}

TEST_F(SetupFile, StartUpLoadsTheLastSetupFile) {
    w.zorlb(pg_meters).set_cell(0, 0, "Remembered");
    plat.save_answers.push_back(in_dir("last"));
    w.Filesave();
    EXPECT_EQ(qzsr::getlastqztfile(), in_dir("last.qzt"));

    fake_platform p;
    main_window m(p);
    m.open();
    EXPECT_EQ(m.window.title(), "last.qzt[*] - Orvel Tavix  1.0");
    EXPECT_EQ(m.zorlb(pg_meters).cell(0, 0), "Remembered");
}

TEST_F(SetupFile, FailedSaveKeepsThePreviousFileAndSaysWhy) {
    const auto path = in_dir("keep.qzt");
    ASSERT_TRUE(w.save_setup_file(path));
    const auto before = slurp(path);
    w.zorlb(pg_main_out).set_cell(0, 0, "Changed");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    plat.save_answers.push_back(path);
    plat.answers.push_back(true); // replace it
    w.Filesave();
    EXPECT_EQ(plat.messages, std::vector<std::string>{"File not saved: keep.qzt (it is read-only)"});
    EXPECT_EQ(slurp(path), before);
}

TEST_F(SetupFile, FailedSaveFromTheDialogIsReportedAndNotRemembered) {
    qzsr::remember_setup_file(in_dir("before.qzt"));
    std::filesystem::create_directory(in_dir("busy.qzt"));
    plat.save_answers.push_back(in_dir("busy.qzt"));
    plat.answers.push_back(true); // replace it
    w.Filesave();
    EXPECT_EQ(plat.messages, std::vector<std::string>{"File not saved: busy.qzt (it is not a regular file)"});
    EXPECT_TRUE(std::filesystem::is_directory(in_dir("busy.qzt")));
    EXPECT_EQ(qzsr::getlastqztfile(), in_dir("before.qzt"));
}

// Saving over the file whose load stopped part way would keep only what was read: it is asked first.
// Another file, or the same file once loaded whole, is saved without the question.
TEST_F(SetupFile, SavingOverAPartlyLoadedFileAsksFirst) {
    const auto broken = in_dir("broken.qzt");
    write(broken, fixture("bad_module.qzt"));
    EXPECT_THROW(w.Fileload(broken), std::out_of_range);
    const auto question = partly_read_text("broken.qzt");
    // clang-format off
    const struct { const char* target; bool answer; bool written; } cases[] = {
        {"broken.qzt", false, false},
        {"other.qzt",  false, true},
        {"broken.qzt", true,  true},
        {"broken.qzt", false, true},  // saved over once: no longer partly read
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        plat.questions.clear();
        const auto target = in_dir(c.target);
        write(target, "marker\n");
        const bool partly = w.is_partly_loaded(target);
        plat.save_answers.push_back(target);
        plat.answers = {true, c.answer}; // replace the file; then the partly-read question
        w.Filesave();
        EXPECT_EQ(std::count(plat.questions.begin(), plat.questions.end(), question), partly ? 1 : 0);
        EXPECT_EQ(slurp(target) != "marker\n", c.written);
    }
    // A whole load of the same name clears it too.
    write(broken, fixture("bad_module.qzt"));
    EXPECT_THROW(w.Fileload(broken), std::out_of_range);
    EXPECT_TRUE(w.is_partly_loaded(broken));
    write(broken, fixture("resave/mixed_case.qzt"));
    EXPECT_TRUE(w.Fileload(broken));
    EXPECT_FALSE(w.is_partly_loaded(broken));
}

// Empty, binary and other texts are refused with a message naming the file; the configuration, the
// title and the file remembered for start-up stay as they were.
TEST_F(SetupFile, FileThatIsNotASetupFileIsRefused) {
    w.zorlb(pg_meters).set_cell(0, 0, "Mine");
    qzsr::remember_setup_file(in_dir("before.qzt"));
    const auto title = w.window.title();
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"empty.qzt", ""},
                 {"binary.qzt", std::string("\x7F"
                                            "ELF\0\x01\x02\n\xFF\xFE",
                                            10)},
                 {"notes.qzt", "Shopping list\nMilk\tEggs\n[not closed\n"},
                 // Sections of other formats: without this refusal they would load as an empty setup.
                 {"settings.qzt", "[General]\nname=Studio\n[Window]\nwidth\t800\n"},
                 {"facility.qzt", "[[room]]\nname = \"A\"\n[room.notes]\nModule = 3\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat.messages.clear();
        write(dir.path() / c.name, c.text);
        plat.open_answers.push_back(in_dir(c.name));
        // "Mine" is not saved: the load asks first, and Discard lets it go on.
        plat.save_choices.push_back(save_choice::discard);
        w.BevelButton2_Action();
        EXPECT_EQ(plat.messages,
                  std::vector<std::string>{"\"" + std::string(c.name) + "\" is not an Orvel setup file"});
        EXPECT_EQ(w.window.title(), title);
        EXPECT_EQ(w.zorlb(pg_meters).cell(0, 0), "Mine");
        EXPECT_EQ(qzsr::getlastqztfile(), in_dir("before.qzt"));
    }
    // A setup file chosen and read whole is remembered.
    ASSERT_TRUE(w.save_setup_file(in_dir("good.qzt")));
    plat.open_answers.push_back(in_dir("good.qzt"));
    plat.save_choices.push_back(save_choice::discard);
    w.BevelButton2_Action();
    EXPECT_EQ(qzsr::getlastqztfile(), in_dir("good.qzt"));
}

// Names of an older file in the unit's 8-bit encoding survive; a UTF-8 file reads as it is; in a file
// that is UTF-8 but for a stray byte, only that byte is read as Latin-1.
TEST(SetupFileText, EightBitBytesReadAsLatin1OneByOne) {
    // clang-format off
    const struct { const char* name; const char* want; } cases[] = {
        {"K\xF6ln \xB5",            "K\xC3\xB6ln \xC2\xB5"},
        {"K\xC3\xB6ln",             "K\xC3\xB6ln"},
        {"Caf\xC3\xA9 \xFF",        "Caf\xC3\xA9 \xC3\xBF"},
        {"\xC3\xA9\xC3 \xE2\x82\xAC", "\xC3\xA9\xC3\x83 \xE2\x82\xAC"},  // a sequence cut short
        // Long runs of ASCII around them, and a sequence across an eight-byte boundary.
        {"Loudspeaker \xB5 Left Rear \xFF", "Loudspeaker \xC2\xB5 Left Rear \xC3\xBF"},
        {"Abcdefg\xC3\xA9 Hijklmnop \xE9", "Abcdefg\xC3\xA9 Hijklmnop \xC3\xA9"},
    };
    // clang-format on
    for (const auto& c : cases) {
        configuration cfg;
        files::read_setup_text(cfg, std::string("[Main speakers]\n\t") + c.name + "\n");
        EXPECT_EQ(cfg.zorlb(pg_main_out).cell(0, col_name), c.want) << c.name;
    }
}

// Whatever a user can put into a cell comes back from a save and a load: texts that start like a
// header or a page tag stay rows, and a short "D.Mix" keeps its rows apart from the stereo-mix rows.
TEST(SetupFileText, RowsComeBackInTheirSections) {
    configuration a;
    a.ports().lay_defaults();
    auto& pallet = a.zorlb(pg_pallet);
    pallet.set_cell(0, col_pallet_in_location, "[Stage] box");
    pallet.set_cell(0, col_pallet_fmt, "2");
    pallet.set_cell(1, col_pallet_in_location, "<Name> x");
    pallet.set_cell(2, col_pallet_in_location, "<Mic");
    pallet.set_cell(3, col_pallet_name, "after");
    auto& dmix = a.zorlb(pg_dmix);
    while (dmix.row_count() > 5)
        dmix.remove_row(dmix.last_index());

    const auto text = files::setup_text(a);
    configuration b;
    b.ports().lay_defaults();
    files::read_setup_text(b, text);
    EXPECT_EQ(files::setup_text(b), text);
    EXPECT_EQ(b.zorlb(pg_pallet).row_count(), pallet.row_count());
    EXPECT_EQ(b.zorlb(pg_pallet).cell(2, col_pallet_in_location), "<Mic");
    EXPECT_EQ(b.zorlb(pg_pallet).cell(3, col_pallet_name), "after");
    ASSERT_EQ(b.zorlb(pg_dmix).row_count(), 5);
    EXPECT_EQ(b.zorlb(pg_dmix).cell(4, col_name), "Down Mix Right");
}

TEST_F(SetupFile, CancelledSaveWritesNothing) {
    w.Filesave();
    EXPECT_EQ(plat.save_requests.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

} // namespace
