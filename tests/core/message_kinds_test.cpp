// Every message box says what kind of message it is: failures are errors, refusals warnings. The
// texts themselves stay as they were.
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/dispatch.h"
#include "blocks/block_bytes.h"
#include "link/orvel_window.h"
#include "app/main_window.h"

#include "fake_platform.h"

using namespace orvel;
using orvel::testing::fake_platform;
using orvel::testing::temp_dir;

// Each case gets its own platform, folder and window, so it must record exactly one message and
// one kind, with no leftover from an earlier case.
TEST(MessageKinds, FailuresAreErrorsAndRefusalsWarnings) {
    struct kind_case {
        const char* what;
        std::function<void(main_window&, fake_platform&, const std::string& folder)> act;
        const char* text_start;
        message_kind kind;
    };
    // clang-format off
    const kind_case cases[] = {
        {"a file that is not a setup file", [](main_window& w, fake_platform&, const std::string& folder) {
             // The file exists but holds no setup, so the load fails and the message opens with
             // the quoted file name.
             std::ofstream(folder + "/notes.qzt") << "not a setup file\n";
             w.Fileload(folder + "/notes.qzt");
         }, "\"notes.qzt\"", message_kind::error},
        {"a save that fails", [](main_window& w, fake_platform& p, const std::string& folder) {
             // The folder does not exist, so the save fails; the message names only the file, not
             // its folder.
             p.save_answers.push_back(folder + "/no such folder/a.qzt");
             w.Filesave();
         }, "File not saved: a.qzt", message_kind::error},
        {"a handler's range error", [](main_window&, fake_platform& p, const std::string&) {
             dispatch(p, [] { throw std::out_of_range("row"); });
         }, out_of_bounds_text, message_kind::error},
        {"a handler out of memory", [](main_window&, fake_platform& p, const std::string&) {
             dispatch(p, [] { throw std::bad_alloc(); });
         }, out_of_memory_text, message_kind::error},
        {"a downmix target without a format", [](main_window& w, fake_platform&, const std::string&) {
             w.formats.popdmix.set_list_index(0);
         }, "Set Format", message_kind::warning},
        {"a block past the datagram limit", [](main_window&, fake_platform& p, const std::string&) {
             // 1402 bytes trips the length guard, and the message opens with that length.
             std::string block(1402, 'x');
             blocks::guard_length(p, block);
         }, "Length = 1402", message_kind::warning},
        {"a command page before discovery", [](main_window& w, fake_platform&, const std::string&) {
             // Opening command page 1 before any discovery is refused.
             w.link_window().commands.TabPanel3_Change(1);
         }, discover_first_text, message_kind::warning},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_platform plat;
        temp_dir dir;
        plat.data_folder = plat.docs_folder = dir.str();
        main_window w(plat);
        c.act(w, plat, dir.str());
        ASSERT_EQ(plat.messages.size(), 1u);
        ASSERT_EQ(plat.message_kinds.size(), 1u);
        // rfind(text, 0) == 0 is a prefix test: it passes only when the message begins with
        // text_start.
        EXPECT_EQ(plat.messages[0].rfind(c.text_start, 0), 0u) << plat.messages[0];
        EXPECT_EQ(plat.message_kinds[0], c.kind);
    }
}

TEST(MessageKinds, AnyErrorThatEndsAHandlerIsShownOnce) {
    // An exception whose what() is empty gets the same unknown text as a thrown int.
    struct no_reason : std::exception {
        const char* what() const noexcept override { return ""; }
    };
    struct error_case {
        const char* what;
        std::function<void()> handler;
        const char* text; ///< nullptr: no message at all
    };
    const error_case cases[] = {
        {"a handler that ends normally", [] {}, nullptr},
        {"a range error", [] { throw std::out_of_range("row 40"); }, out_of_bounds_text},
        {"out of memory", [] { throw std::bad_alloc(); }, out_of_memory_text},
        {"an error with a reason", [] { throw std::runtime_error("the folder is gone"); },
         "This action stopped part way: the folder is gone"},
        {"a logic error that is no range error", [] { throw std::invalid_argument("no such page"); },
         "This action stopped part way: no such page"},
        {"an error without a reason", [] { throw no_reason(); }, unknown_error_text},
        {"something that is no error class at all", [] { throw 7; }, unknown_error_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_platform plat;
        // Nothing leaves the dispatch: the event loop carries on whatever the handler threw.
        EXPECT_NO_THROW(dispatch(plat, c.handler));
        if (!c.text) {
            EXPECT_TRUE(plat.messages.empty());
            continue;
        }
        ASSERT_EQ(plat.messages.size(), 1u);
        // Here the whole text must match, not just its start.
        EXPECT_EQ(plat.messages[0], c.text);
        EXPECT_EQ(plat.message_kinds[0], message_kind::error);
    }
}
