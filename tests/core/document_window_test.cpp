// The document alone and the main window that owns one load every setup file alike: orvelctl's file
// commands, which build no window, say what the editor would.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/document.h"
#include "app/main_window.h"

#include "fake_platform.h"
#include "file_test_support.h"

namespace orvel {
namespace {

// Everything compared between the two loads; the defaulted == compares all seven fields, so one
// difference anywhere fails the check.
struct loaded {
    std::string text, iomap, names5, names6, pallet, trims;
    std::vector<std::string> lines;
    bool operator==(const loaded&) const = default;
};

// Gathers what a loaded document holds through its own queries: the setup text, each output text,
// the trims, then every line the check reports. fill_unassigned runs first and changes d, so both
// sides must go through this same function to stay comparable.
loaded what_it_holds(document& d, platform& plat) {
    loaded l;
    d.fill_unassigned();
    l.text = d.setup_text();
    l.iomap = d.Orveldata5(plat);
    l.names5 = d.Orvelnames5(plat);
    l.names6 = d.Orvelnames6(plat);
    l.pallet = d.palletnames(plat);
    l.trims = d.gettrims();
    d.check([&l](const blocks::check_line& line) { l.lines.push_back(line.text); }, 100000);
    return l;
}

TEST(DocumentAndWindow, EveryFixtureLoadsAlike) {
    // The example setup file beside the test data is checked along with every .qzt found under the
    // data folder at any depth.
    std::vector<std::filesystem::path> files{std::filesystem::path(ORVEL_TEST_DATA) /
                                             "../../examples/studio-a.qzt"};
    for (const auto& e : std::filesystem::recursive_directory_iterator(ORVEL_TEST_DATA))
        if (e.path().extension() == ".qzt") files.push_back(e.path());
    // More than ten files guards against an empty or misplaced data folder passing with nothing
    // checked.
    ASSERT_GT(files.size(), 10u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const std::string text = testing::slurp(path);

        testing::fake_platform window_plat;
        main_window w(window_plat);
        w.open();
        // An out_of_range thrown part way through a load is recorded instead of failing the test;
        // the test then demands that both sides stop alike.
        bool window_whole = true;
        try {
            w.replay_setup_text(path.string(), text);
        } catch (const std::out_of_range&) {
            window_whole = false;
        }

        // Each side has its own fake platform so the messages each posts are collected apart and
        // compared at the end.
        testing::fake_platform doc_plat;
        document d;
        d.lay_start();
        bool doc_whole = true;
        try {
            d.load(path.string(), text);
        } catch (const std::out_of_range&) {
            doc_whole = false;
        }

        // Whether each load finished, the partly-loaded state, the modified flag, every held text
        // and every posted message must all agree.
        EXPECT_EQ(doc_whole, window_whole);
        EXPECT_EQ(d.is_partly_loaded(path.string()), w.is_partly_loaded(path.string()));
        EXPECT_EQ(d.modified(), w.modified());
        EXPECT_TRUE(what_it_holds(d, doc_plat) == what_it_holds(w.doc(), window_plat));
        EXPECT_EQ(doc_plat.messages, window_plat.messages);
    }
}

} // namespace
} // namespace orvel
