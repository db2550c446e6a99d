#pragma once
// Where the editor's windows open: each keeps its size and place from the last run in the
// preferences, and opens inside the screen area it lands on, whatever that screen is now.
#include <optional>
#include <string>

namespace orvel {

struct window_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const window_rect&, const window_rect&) = default;
};

/// Preference keys of the windows that remember their place, and of the theme choice.
inline constexpr const char* main_window_place_key = "main_window_place";
inline constexpr const char* link_window_place_key = "orvel_window_place";
inline constexpr const char* names_window_place_key = "names_window_place";
inline constexpr const char* theme_key = "editor_theme";

/// The stored form of a place: "x,y,width,height".
std::string place_text(const window_rect& r);
/// A stored place; nothing for a text that is not four whole numbers with a positive size.
std::optional<window_rect> parse_place(const std::string& text);

/// Stores a setting of the editor's own (a window's place, the theme) in the preferences, but only in a
/// free pair or the key's own: a full table would otherwise give pair 0 (the last file used) to it.
void remember_setting(const std::string& key, const std::string& value);

/// The place a window opens at inside `available` (the screen's area less its panels). The size is
/// the remembered one, else the preferred one, made no larger than the area; the window keeps its
/// remembered position moved just far enough to lie wholly inside, or is centred when it has none.
window_rect fit_window(int preferred_width, int preferred_height,
                       const std::optional<window_rect>& remembered, const window_rect& available);

} // namespace orvel
