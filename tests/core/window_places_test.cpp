/*
 * Checks how a window's place is written and read as text, how a window is fitted to the available
 * area, and how the editor's own settings claim pairs in the shared preferences table. fit_window
 * starts from a remembered place if there is one, or else from the preferred size centred; it then
 * cuts the size to the area and moves the window inside it.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files/config.h"
#include "files/window_places.h"

using namespace orvel;

TEST(WindowPlaces, StoredPlaceReadsBackAndOddTextsAreRefused) {
    const window_rect r{-12, 40, 1337, 618};
    EXPECT_EQ(place_text(r), "-12,40,1337,618");
    EXPECT_EQ(parse_place(place_text(r)), r);
    // These are refused: empty text, three or five fields, a zero width, a negative height, a
    // letter, an empty field, a space, trailing text, and a number too large to fit.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,0,4", "1,2,3,-4", "a,2,3,4", "1,2,3,4,", ",1,2,3",
                            "1, 2,3,4", "1,2,3,4x", "99999999999,0,10,10"})
        EXPECT_EQ(parse_place(bad), std::nullopt) << bad;
}

TEST(WindowPlaces, WindowsOpenInsideTheAvailableArea) {
    // The screen at 1366 x 768 less a 32-point panel, and 1920 x 1080 at 150 % (1280 x 720 points).
    const window_rect laptop{0, 0, 1366, 736};
    const window_rect scaled{0, 0, 1280, 720};
    const window_rect right_screen{1920, 0, 1280, 720};
    // Centring rounds down: 1337 wide in 1366 gives x = 29 / 2 = 14, and 618 high in 736 gives y =
    // 59. A remembered 900 x 500 at 1200,300 overflows the laptop area and moves to 1366 - 900 =
    // 466, 736 - 500 = 236.
    struct place_case {
        const char* what;
        int preferred_w, preferred_h;
        std::optional<window_rect> remembered;
        window_rect available;
        window_rect expected;
    };
    // clang-format off
    const place_case cases[] = {
        {"preferred size fits: centred",       1337, 618, std::nullopt,                   laptop, {14, 59, 1337, 618}},
        {"taller than the area: cut to it",     730, 801, std::nullopt,                   laptop, {318, 0, 730, 736}},
        {"wider and taller: both cut",         1337, 801, std::nullopt,                   scaled, {0, 0, 1280, 720}},
        {"remembered place kept",              1337, 618, window_rect{30, 20, 900, 500},  laptop, {30, 20, 900, 500}},
        {"remembered off the right: moved in", 1337, 618, window_rect{1200, 300, 900, 500}, laptop, {466, 236, 900, 500}},
        {"remembered left of the area",        1337, 618, window_rect{-400, -50, 900, 500}, scaled, {0, 0, 900, 500}},
        {"remembered too large: cut",          1337, 618, window_rect{10, 10, 2000, 1200}, scaled, {0, 0, 1280, 720}},
        {"second screen's area",                730, 801, window_rect{100, 100, 730, 801}, right_screen, {1920, 0, 730, 720}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(fit_window(c.preferred_w, c.preferred_h, c.remembered, c.available), c.expected) << c.what;
}

// The editor's own settings take a free pair or their own, never pair 0 of a full table (the last
// setup file used).
TEST(WindowPlaces, SettingsNeverTakeAnotherKeysPair) {
    config::store& prefs = config::instance();
    // Every test shares the preferences store, so its table is saved here and restored at the end.
    const auto saved = prefs.parray;
    prefs.parray.fill({});
    prefs.putstring("qzt_absolutepath", "/x/a.qzt");
    remember_setting(theme_key, "Dark");
    EXPECT_EQ(prefs.getstring(theme_key), "Dark");
    remember_setting(theme_key, "Light");
    EXPECT_EQ(prefs.parray[3], "Light");

    // Every free pair gets a key so the table is full. The place setting then finds no pair and is
    // dropped rather than taking pair 0.
    for (int k = 0; k < config::pair_count; ++k)
        if (prefs.parray[static_cast<std::size_t>(2 * k)].empty())
            prefs.parray[static_cast<std::size_t>(2 * k)] = "key" + std::to_string(k);
    remember_setting(main_window_place_key, "1,2,3,4");
    EXPECT_EQ(prefs.getstring(main_window_place_key), "");
    EXPECT_EQ(prefs.getstring("qzt_absolutepath"), "/x/a.qzt");
    prefs.parray = saved;
}
