/*
 * Converts a window's place to and from its stored text, stores the editor's own settings in the
 * preferences table without taking a pair that another name holds, and fits a window into a screen
 * area. A place goes through place_text when saved and parse_place when read back, and fit_window
 * takes the parsed place, or none.
 */
#include "files/window_places.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "files/config.h"

namespace orvel {

std::string place_text(const window_rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

std::optional<window_rect> parse_place(const std::string& text) {
    std::vector<int> numbers;
    std::size_t from = 0;
    // Up to five numbers are read, so a fifth field makes the count wrong: "10,20,800,600" gives
    // {10,20,800,600}, while "10,20,800,600,1", "10,,800,600" and "10,20,800,600," are refused.
    while (numbers.size() < 5) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int v = 0;
        const char* first = text.data() + from;
        const char* last = text.data() + comma;
        const auto [stop, ec] = std::from_chars(first, last, v);
        if (first == last || ec != std::errc() || stop != last) return std::nullopt;
        numbers.push_back(v);
        if (comma == text.size()) break;
        from = comma + 1;
    }
    if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return window_rect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void remember_setting(const std::string& key, const std::string& value) {
    config::store& prefs = config::instance();
    const auto k = static_cast<std::size_t>(prefs.findconfig(key));
    // An unknown key whose offered pair already holds a name is not stored at all.
    if (!prefs.cfound && !prefs.parray[2 * k].empty()) return;
    prefs.putstring(key, value);
}

window_rect fit_window(int preferred_width, int preferred_height,
                       const std::optional<window_rect>& remembered, const window_rect& available) {
    window_rect r;
    // max(1, …) keeps clamp's upper bound at or above its lower one when the area has no width.
    r.width = std::clamp(remembered ? remembered->width : preferred_width, 1, std::max(1, available.width));
    r.height =
        std::clamp(remembered ? remembered->height : preferred_height, 1, std::max(1, available.height));
    const int right = available.x + available.width - r.width;
    const int bottom = available.y + available.height - r.height;
    if (remembered) {
        // Example: with area {0,0,1920,1040} and remembered {1800,100,400,300}, the width stays
        // 400 and right is 1520, so x moves to 1520 and y stays 100.
        r.x = std::clamp(remembered->x, available.x, std::max(available.x, right));
        r.y = std::clamp(remembered->y, available.y, std::max(available.y, bottom));
    } else {
        r.x = available.x + (available.width - r.width) / 2;
        r.y = available.y + (available.height - r.height) / 2;
    }
    return r;
}

} // namespace orvel
