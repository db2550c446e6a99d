// Never losing an edit: the modified state and the title, the question before anything replaces or
// closes the configuration, saving in place, the recent files, the command-line file, and the recovery
// copy (written, offered, recovered, removed; also after the editor was killed).
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/config.h"
#include "files/file_dialogs.h"
#include "files/recent_files.h"
#include "files/setup_file.h"
#include "files/text_lines.h"
#include "app/main_window.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace {

using orvel::main_window;
using orvel::recovery_group;
using orvel::save_choice;
using orvel::testing::fake_platform;
using orvel::testing::slurp;
using orvel::testing::temp_dir;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class UnsavedChanges : public ::testing::Test {
protected:
    UnsavedChanges() {
        plat.data_folder = plat.docs_folder = dir.str();
        plat.state_dir = (dir.path() / "state").string();
        plat.numbers = {1, 0, 1};
        orvel::config::initconfig(plat, "tavixconfig");
    }

    /// A setup file on disk, written by a window of its own (so `m` starts clean and untouched).
    std::string make_file(const std::string& name, int format = 3) {
        fake_platform p;
        main_window other(p);
        other.formats.kformat_action(format);
        const auto path = (dir.path() / name).string();
        EXPECT_TRUE(other.save_setup_file(path));
        return path;
    }

    /// One undoable change, made the way a handler makes it.
    void edit(main_window& w, int format = 5) { w.formats.kformat_action(format); }

    /// The editor's clock, moved by hand.
    void use_test_clock(main_window& w) {
        w.recovery.clock = [this] { return now; };
    }

    temp_dir dir;
    fake_platform plat;
    std::chrono::steady_clock::time_point now{};
};

TEST_F(UnsavedChanges, TitleNamesTheFileAndMarksUnsavedChanges) {
    const auto a = make_file("studio-a.qzt");
    main_window m(plat);
    m.open();
    EXPECT_EQ(m.window.title(), "Orvel Tavix  1.0[*]");
    EXPECT_FALSE(m.window.modified());
    edit(m);
    EXPECT_TRUE(m.window.modified());

    ASSERT_TRUE(m.Fileload(a));
    EXPECT_EQ(m.window.title(), "studio-a.qzt[*] - Orvel Tavix  1.0");
    EXPECT_FALSE(m.window.modified());
    edit(m, 7);
    EXPECT_TRUE(m.window.modified());
    m.undo();
    EXPECT_FALSE(m.window.modified()) << "undone back to the file";
    m.redo();
    EXPECT_TRUE(m.window.modified());

    plat.save_answers.push_back((dir.path() / "studio-b").string());
    m.FilesaveAs();
    EXPECT_EQ(m.window.title(), "studio-b.qzt[*] - Orvel Tavix  1.0");
    EXPECT_FALSE(m.window.modified());
    EXPECT_EQ(m.file(), (dir.path() / "studio-b.qzt").string());
    // Undoing past the save leaves what is on disk.
    m.undo();
    EXPECT_TRUE(m.window.modified());
}

// Each way of losing the configuration, against each state it can be in.
TEST_F(UnsavedChanges, AsksBeforeClosingOrReplacingOnlyWhenModified) {
    enum class state { clean, modified, undone_to_clean };
    struct answer {
        bool asked;
        std::vector<save_choice> choices;
        bool save_fails;
        bool goes_on;
    };
    struct row {
        const char* name;
        state s;
        answer a;
    };
    // clang-format off
    const row rows[] = {
        {"clean",                 state::clean,           {false, {},                      false, true}},
        {"undone back to clean",  state::undone_to_clean, {false, {},                      false, true}},
        {"modified, discard",     state::modified,        {true,  {save_choice::discard},  false, true}},
        {"modified, cancel",      state::modified,        {true,  {save_choice::cancel},   false, false}},
        {"modified, save",        state::modified,        {true,  {save_choice::save},     false, true}},
        {"modified, save fails",  state::modified,        {true,  {save_choice::save},     true,  false}},
    };
    // clang-format on
    enum class action { close, load, open_recent };
    const auto other = make_file("other.qzt", 8);
    for (const auto act : {action::close, action::load, action::open_recent}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (act == action::close  ? " / close"
                                                : act == action::load ? " / load"
                                                                      : " / open recent"));
            const auto file = make_file("work.qzt");
            fake_platform p;
            p.data_folder = p.docs_folder = dir.str();
            main_window m(p);
            m.open();
            ASSERT_TRUE(m.Fileload(file));
            if (r.s != state::clean) edit(m);
            if (r.s == state::undone_to_clean) m.undo();
            const std::string edited = orvel::files::setup_text(m.cfg());
            for (auto c : r.a.choices)
                p.save_choices.push_back(c);
            if (r.a.save_fails) {
                // A folder where the file was: the safe write refuses it.
                fs::remove(file);
                fs::create_directory(file);
            }
            bool went_on = false;
            switch (act) {
            case action::close:
                went_on = m.close();
                EXPECT_EQ(p.quits, went_on ? 1 : 0);
                break;
            case action::load:
                p.open_answers.push_back(other);
                m.BevelButton2_Action();
                went_on = m.file() == other;
                // Asked before the dialog: a cancelled question shows none.
                EXPECT_EQ(p.open_requests.size(), went_on ? 1u : 0u);
                break;
            case action::open_recent:
                m.open_recent(other);
                went_on = m.file() == other;
                break;
            }
            EXPECT_EQ(went_on, r.a.goes_on);
            ASSERT_EQ(p.save_questions.size(), r.a.asked ? 1u : 0u);
            if (r.a.asked) {
                EXPECT_EQ(p.save_questions[0], "Save changes to work.qzt?");
            }
            if (r.a.save_fails) {
                EXPECT_EQ(p.messages.size(), 1u);
                EXPECT_TRUE(m.modified());
            }
            if (r.a.choices == std::vector{save_choice::save} && !r.a.save_fails) {
                EXPECT_TRUE(slurp(file) == edited) << "saved in place before going on";
            }
            if (!went_on) {
                EXPECT_TRUE(orvel::files::setup_text(m.cfg()) == edited) << "the edit is still there";
            }
            std::error_code ec;
            fs::remove_all(file, ec);
        }
    }
}

TEST_F(UnsavedChanges, UnnamedConfigurationSavesThroughTheDialogOrStays) {
    main_window m(plat);
    m.open();
    edit(m);
    plat.save_choices = {save_choice::save};
    EXPECT_FALSE(m.close()) << "the save dialog was cancelled";
    EXPECT_EQ(plat.save_questions.back(), "Save changes to Untitled?");
    EXPECT_EQ(plat.quits, 0);
    plat.save_choices = {save_choice::save};
    plat.save_answers.push_back((dir.path() / "named").string());
    EXPECT_TRUE(m.close());
    EXPECT_TRUE(fs::exists(dir.path() / "named.qzt"));
    EXPECT_EQ(plat.quits, 1);
    // The desktop's close event after Quit does not ask again.
    EXPECT_TRUE(m.close());
    EXPECT_EQ(plat.save_questions.size(), 2u);
}

TEST_F(UnsavedChanges, SaveInPlaceWritesWhatSaveFileWritesWithoutADialog) {
    const auto path = make_file("place.qzt");
    main_window m(plat);
    m.open();
    ASSERT_TRUE(m.Fileload(path));
    edit(m);
    m.zorlb(orvel::pg_main_out).set_cell(0, 0, "Renamed");
    m.history().commit();
    m.FileSave();
    EXPECT_TRUE(plat.save_requests.empty());
    EXPECT_TRUE(plat.questions.empty());
    EXPECT_FALSE(m.modified());
    const auto in_place = slurp(path);

    // "Save File" to the same path, from the same configuration.
    fs::remove(path);
    plat.save_answers.push_back(path);
    m.BevelButton3_Action();
    EXPECT_EQ(plat.save_requests.size(), 1u);
    EXPECT_TRUE(slurp(path) == in_place) << "not the bytes \"Save File\" writes";
    EXPECT_EQ(orvel::qzsr::getlastqztfile(), path);
}

TEST_F(UnsavedChanges, SaveInPlaceOverAPartlyReadFileAsksFirst) {
    const auto path = (dir.path() / "part.qzt").string();
    std::ofstream(path) << "[Module Names]\nModule\t99\tX\n";
    main_window m(plat);
    m.open();
    EXPECT_THROW(m.Fileload(path), std::out_of_range);
    EXPECT_EQ(m.file(), path);
    const auto before = slurp(path);
    plat.answers.push_back(false);
    m.FileSave();
    EXPECT_EQ(plat.questions.size(), 1u);
    EXPECT_TRUE(slurp(path) == before);
}

TEST_F(UnsavedChanges, RecentFilesNewestFirstLimitedAndKeptInThePreferences) {
    // A preferences file written before the list existed keeps its pairs.
    orvel::config::putstring("orvel_access_code", "1234");
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i)
        paths.push_back(make_file("f" + std::to_string(i) + ".qzt"));
    main_window m(plat);
    m.open();
    for (const auto& p : paths) {
        plat.open_answers.push_back(p);
        m.BevelButton2_Action();
    }
    // Read again: the file moves to the top, once.
    orvel::qzsr::remember_setup_file(paths[5]);
    const std::vector<std::string> expected{paths[5], paths[9], paths[8], paths[7],
                                            paths[6], paths[4], paths[3], paths[2]};
    EXPECT_EQ(m.recent_files(), expected);

    orvel::config::initconfig(plat, "tavixconfig");
    EXPECT_EQ(orvel::recent::files(), expected) << "read back from the file";
    EXPECT_EQ(orvel::config::getstring("orvel_access_code"), "1234");
    EXPECT_EQ(orvel::files::split_lines(slurp(dir.path() / "tavixconfig.ini")).size(), 256u);

    // A file that has gone is said so and dropped; nothing is asked or loaded.
    edit(m);
    fs::remove(paths[9]);
    m.open_recent(paths[9]);
    ASSERT_EQ(plat.messages.size(), 1u);
    EXPECT_NE(plat.messages[0].find(paths[9]), std::string::npos);
    EXPECT_TRUE(plat.save_questions.empty());
    EXPECT_EQ(m.recent_files().size(), 7u);
    EXPECT_EQ(m.recent_files()[1], paths[8]);

    m.clear_recent();
    EXPECT_TRUE(m.recent_files().empty());
    orvel::config::initconfig(plat, "tavixconfig");
    EXPECT_TRUE(orvel::recent::files().empty());
}

TEST_F(UnsavedChanges, AFileFromTheCommandLineIsTheOnlyOneRead) {
    // The file used last would complain: it is not a setup file.
    const auto last = (dir.path() / "last.qzt").string();
    std::ofstream(last) << "not a setup file\n";
    orvel::config::putstring(orvel::qzsr::last_file_key, last);
    const auto wanted = make_file("wanted.qzt", 6);
    main_window m(plat);
    m.open([&] {
        if (m.Fileload(wanted)) orvel::qzsr::remember_setup_file(wanted);
    });
    EXPECT_TRUE(plat.messages.empty());
    EXPECT_EQ(m.file(), wanted);
    EXPECT_FALSE(m.modified());
    EXPECT_FALSE(m.history().can_undo());
    EXPECT_EQ(m.zorlb(orvel::pg_main_out).format, 6);
    EXPECT_EQ(orvel::qzsr::getlastqztfile(), wanted);
}

TEST_F(UnsavedChanges, RecoveryCopyIsWrittenAfterAQuietMomentAndRemovedWhenSaved) {
    const auto path = make_file("rec.qzt");
    main_window m(plat);
    use_test_clock(m);
    m.open();
    ASSERT_TRUE(m.Fileload(path));
    edit(m);
    m.recovery.recovery_timer_Action();
    EXPECT_TRUE(m.recovery.recovery_copy().empty()) << "not at once";
    now += recovery_group::recovery_quiet;
    m.recovery.recovery_timer_Action();
    ASSERT_FALSE(m.recovery.recovery_copy().empty());
    EXPECT_TRUE(fs::path(m.recovery.recovery_copy()).string().starts_with(plat.state_dir));
    EXPECT_EQ(slurp(m.recovery.recovery_copy()), orvel::files::setup_text(m.cfg()));

    // Changes that go on without a pause are still copied, but not more often than the interval.
    const auto copy = m.recovery.recovery_copy();
    const int longest = static_cast<int>(recovery_group::recovery_longest / 250ms);
    for (int i = 0; i < 2 * longest; ++i) {
        now += 250ms;
        edit(m, i % 2 ? 5 : 6);
        const auto before = fs::last_write_time(copy);
        const auto text = slurp(copy);
        m.recovery.recovery_timer_Action();
        if (slurp(copy) != text || fs::last_write_time(copy) != before) {
            EXPECT_GE(i, 7) << "written again within the interval";
            EXPECT_LE(i, longest) << "written later than the longest wait";
            break;
        }
        ASSERT_LT(i, 2 * longest - 1) << "never written while changes went on";
    }

    // Undone back to the file: nothing left to recover.
    while (m.modified() && m.history().can_undo())
        m.undo();
    EXPECT_FALSE(fs::exists(copy));
    edit(m);
    now += recovery_group::recovery_quiet;
    m.recovery.recovery_timer_Action();
    ASSERT_FALSE(m.recovery.recovery_copy().empty());
    m.FileSave();
    EXPECT_TRUE(m.recovery.recovery_copy().empty());
    EXPECT_TRUE(fs::is_empty(fs::path(plat.state_dir) / "recovery"));
}

TEST_F(UnsavedChanges, RecoveryCopyGoesWithDiscardOnCloseAndIsOfferedWhenLeftBehind) {
    const auto path = make_file("kept.qzt");
    {
        main_window m(plat);
        use_test_clock(m);
        m.open();
        ASSERT_TRUE(m.Fileload(path));
        edit(m);
        now += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
        ASSERT_FALSE(m.recovery.recovery_copy().empty());
        plat.save_choices = {save_choice::discard};
        EXPECT_TRUE(m.close());
    }
    main_window after_discard(plat);
    after_discard.open();
    EXPECT_TRUE(plat.recover_questions.empty());

    // An editor that ends without closing (the window model simply goes) leaves its copy.
    std::string edited;
    {
        main_window m(plat);
        use_test_clock(m);
        m.open();
        ASSERT_TRUE(m.Fileload(path));
        edit(m, 9);
        edited = orvel::files::setup_text(m.cfg());
        now += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
        ASSERT_FALSE(m.recovery.recovery_copy().empty());
    }
    {
        // Discard removes it.
        fake_platform p = plat;
        main_window m(p);
        m.open();
        ASSERT_EQ(p.recover_questions, std::vector<std::string>{"Recover unsaved changes to kept.qzt?"});
        EXPECT_FALSE(orvel::files::setup_text(m.cfg()) == edited);
        EXPECT_FALSE(m.modified());
    }
    main_window m(plat);
    m.open();
    EXPECT_TRUE(plat.recover_questions.empty()) << "discarded";
}

TEST_F(UnsavedChanges, RecoveredCopyIsModifiedForItsFileAndBecomesThisEditorsCopy) {
    const auto path = make_file("back.qzt");
    std::string edited;
    {
        main_window m(plat);
        use_test_clock(m);
        m.open();
        ASSERT_TRUE(m.Fileload(path));
        edit(m, 9);
        m.zorlb(orvel::pg_main_out).set_cell(0, 0, "Not saved");
        m.history().commit();
        edited = orvel::files::setup_text(m.cfg());
        now += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
    }
    plat.recover_answers = {true};
    main_window m(plat);
    m.open();
    ASSERT_EQ(plat.recover_questions.size(), 1u);
    EXPECT_TRUE(orvel::files::setup_text(m.cfg()) == edited);
    EXPECT_TRUE(m.modified());
    EXPECT_EQ(m.file(), path);
    EXPECT_EQ(m.window.title(), "back.qzt[*] - Orvel Tavix  1.0");
    EXPECT_TRUE(m.window.modified());
    EXPECT_FALSE(slurp(path) == edited) << "the file itself is untouched";
    // Exactly one copy, and it is this editor's.
    ASSERT_FALSE(m.recovery.recovery_copy().empty());
    int copies = 0;
    for (const auto& e : fs::directory_iterator(fs::path(plat.state_dir) / "recovery"))
        copies += e.path().extension() == ".qzt";
    EXPECT_EQ(copies, 1);
    // Quitting asks, and saving writes the recovered configuration to its file.
    plat.save_choices = {save_choice::save};
    EXPECT_TRUE(m.close());
    EXPECT_EQ(slurp(path), orvel::files::setup_text(m.cfg()));
    EXPECT_TRUE(m.recovery.recovery_copy().empty());
}

// A copy older than its file (saved in another editor since, touched, checked out) may still hold edits
// the file does not: it is offered all the same, saying so, and goes only when the user discards it.
TEST_F(UnsavedChanges, CopyOlderThanItsFileIsOfferedSayingSo) {
    const auto path = make_file("newer.qzt");
    std::string edited;
    {
        main_window m(plat);
        use_test_clock(m);
        m.open();
        ASSERT_TRUE(m.Fileload(path));
        edit(m, 9);
        edited = orvel::files::setup_text(m.cfg());
        now += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
        ASSERT_FALSE(m.recovery.recovery_copy().empty());
    }
    fs::last_write_time(path, fs::file_time_type::clock::now() + 1h);
    const std::vector<std::string> changed{
        "newer.qzt changed on disk since; recover the unsaved changes anyway?"};
    {
        // Recovered, by an editor that then ends without saving: offered again, as changed still.
        fake_platform p = plat;
        p.recover_answers = {true};
        main_window m(p);
        m.open();
        ASSERT_EQ(p.recover_questions, changed);
        EXPECT_TRUE(orvel::files::setup_text(m.cfg()) == edited);
        EXPECT_TRUE(m.modified());
        EXPECT_EQ(m.file(), path);
    }
    {
        main_window m(plat);
        m.open();
        EXPECT_EQ(plat.recover_questions, changed);
        EXPECT_FALSE(m.modified());
    }
    EXPECT_TRUE(fs::is_empty(fs::path(plat.state_dir) / "recovery")) << "discarded";
}

TEST_F(UnsavedChanges, CopyOfAnUnnamedConfiguration) {
    {
        main_window m(plat);
        use_test_clock(m);
        m.open();
        edit(m);
        now += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
        ASSERT_FALSE(m.recovery.recovery_copy().empty());
    }
    main_window m(plat);
    m.open();
    EXPECT_EQ(plat.recover_questions, std::vector<std::string>{"Recover unsaved changes to Untitled?"});
    EXPECT_TRUE(fs::is_empty(fs::path(plat.state_dir) / "recovery"));
}

// A copy that cannot be read when the user asks for it is kept, and said where: it is still the user's.
TEST_F(UnsavedChanges, CopyThatCannotBeReadIsKept) {
    const auto path = make_file("broken.qzt");
    std::string copy;
    {
        main_window m(plat);
        use_test_clock(m);
        m.open();
        ASSERT_TRUE(m.Fileload(path));
        edit(m);
        now += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
        copy = m.recovery.recovery_copy();
        ASSERT_FALSE(copy.empty());
    }
    orvel::testing::write(copy, "not a setup file\n");
    for (int start = 0; start < 2; ++start) {
        fake_platform p = plat;
        p.recover_answers = {true};
        main_window m(p);
        m.open();
        EXPECT_EQ(p.recover_questions, std::vector<std::string>{"Recover unsaved changes to broken.qzt?"});
        EXPECT_EQ(p.messages, std::vector<std::string>{orvel::recovery_unreadable_text("broken.qzt", copy)});
        EXPECT_FALSE(m.modified());
        EXPECT_EQ(slurp(copy), "not a setup file\n");
    }
}

// Recovery copies are the user's alone whatever the umask and whoever may read the setup file: every
// folder made for them 0700, each copy 0600. A recovery folder an earlier run left open is closed.
TEST_F(UnsavedChanges, RecoveryFoldersAndCopiesAreTheUsersAlone) {
    const auto path = make_file("private.qzt");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    const fs::path state = dir.path() / "xdg-state";
    plat.state_dir = (state / "orvel-editor").string();
    const fs::path recovery = state / "orvel-editor" / "recovery";
    for (bool left_open : {false, true}) {
        SCOPED_TRACE(left_open ? "folder left open" : "made afresh");
        if (left_open)
            fs::permissions(recovery, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        main_window m(plat);
        use_test_clock(m);
        m.open();
        ASSERT_TRUE(m.Fileload(path));
        edit(m);
        now += recovery_group::recovery_quiet;
        const mode_t mask = ::umask(022);
        m.recovery.recovery_timer_Action();
        ::umask(mask);
        ASSERT_FALSE(m.recovery.recovery_copy().empty());
        for (const fs::path& folder : {state, state / "orvel-editor", recovery})
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
        EXPECT_EQ(fs::status(m.recovery.recovery_copy()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        plat.save_choices = {save_choice::discard};
        EXPECT_TRUE(m.close());
    }
}

// What sits in a lock's place cannot hold up the start or fill the memory: a FIFO is never waited on, and
// no more of a lock is read than a path may hold. Either way the copy names no file it is known to
// belong to, and is offered as an unnamed configuration's.
TEST_F(UnsavedChanges, LockThatIsNoEditorsIsReadNoFurtherThanAPath) {
    const auto path = make_file("locked.qzt");
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "300 MB");
        std::string copy;
        {
            main_window m(plat);
            use_test_clock(m);
            m.open();
            ASSERT_TRUE(m.Fileload(path));
            edit(m, 9);
            now += recovery_group::recovery_quiet;
            m.recovery.recovery_timer_Action();
            copy = m.recovery.recovery_copy();
            ASSERT_FALSE(copy.empty());
        }
        const auto lock = fs::path(copy).replace_extension(".lock");
        if (fifo) {
            fs::remove(lock);
            ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
        } else {
            orvel::testing::write(lock, path);
            fs::resize_file(lock, std::uintmax_t{300} << 20);
        }
        fake_platform p = plat;
        p.recover_answers = {true};
        main_window m(p);
        // A start that waits on the FIFO fails here instead of hanging the run.
        ::alarm(30);
        m.open();
        ::alarm(0);
        EXPECT_EQ(p.recover_questions, std::vector<std::string>{"Recover unsaved changes to Untitled?"});
        EXPECT_EQ(m.zorlb(orvel::pg_main_out).format, 9);
        EXPECT_EQ(m.file(), "");
        p.save_choices = {save_choice::discard};
        EXPECT_TRUE(m.close());
    }
}

// A copy that cannot be written (a full disk) is said once in the status line, not tried again in
// silence; the status clears when a copy is written again.
TEST_F(UnsavedChanges, FailedRecoveryCopyIsSaidOnceInTheStatusLine) {
    const fs::path blocked = dir.path() / "blocked";
    orvel::testing::write(blocked, "a file where the state folder would be");
    plat.state_dir = (blocked / "orvel-editor").string();
    main_window m(plat);
    use_test_clock(m);
    m.open();
    int said = 0;
    m.recovery.recovery_status.changed.connect([&] { said += !m.recovery.recovery_status.text().empty(); });
    edit(m);
    for (int tick = 0; tick < 20; ++tick) {
        now += 1s;
        m.recovery.recovery_timer_Action();
    }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(m.recovery.recovery_status.text(),
              orvel::recovery_failed_text("the recovery folder cannot be made"));
    EXPECT_TRUE(m.recovery.recovery_copy().empty());
    EXPECT_TRUE(plat.messages.empty()) << "the user is not interrupted";

    fs::remove(blocked);
    now += recovery_group::recovery_interval;
    m.recovery.recovery_timer_Action();
    EXPECT_FALSE(m.recovery.recovery_copy().empty());
    EXPECT_EQ(m.recovery.recovery_status.text(), "");
}

// Two editors at once each keep their own copy; a copy of an editor still running is not offered. Then
// the other editor is killed outright, and its copy is offered at the next start.
TEST_F(UnsavedChanges, KilledEditorsCopyIsOfferedAndARunningOnesIsNot) {
    const auto path = make_file("killed.qzt");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        main_window m(plat);
        auto t = std::chrono::steady_clock::time_point{};
        m.recovery.clock = [&t] { return t; };
        m.open();
        m.Fileload(path);
        m.formats.kformat_action(10);
        t += recovery_group::recovery_quiet;
        m.recovery.recovery_timer_Action();
        const char ok = m.recovery.recovery_copy().empty() ? 'n' : 'y';
        static_cast<void>(::write(ready[1], &ok, 1));
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 'y');

    {
        main_window second(plat);
        use_test_clock(second);
        second.open();
        EXPECT_TRUE(plat.recover_questions.empty()) << "the other editor is still running";
        edit(second);
        now += recovery_group::recovery_quiet;
        second.recovery.recovery_timer_Action();
        ASSERT_FALSE(second.recovery.recovery_copy().empty());
        int copies = 0;
        for (const auto& e : fs::directory_iterator(fs::path(plat.state_dir) / "recovery"))
            copies += e.path().extension() == ".qzt";
        EXPECT_EQ(copies, 2);
        plat.save_choices = {save_choice::discard};
        EXPECT_TRUE(second.close());
    }

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    plat.recover_answers = {true};
    main_window m(plat);
    m.open();
    ASSERT_EQ(plat.recover_questions, std::vector<std::string>{"Recover unsaved changes to killed.qzt?"});
    EXPECT_EQ(m.zorlb(orvel::pg_main_out).format, 10);
    EXPECT_TRUE(m.modified());
}

} // namespace
