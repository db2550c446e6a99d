/*
 * Places top-level windows on screen from remembered rectangles. A remembered place is read from
 * config, fitted by fit_window into the available area of the screen it lies on, and applied as a
 * size and then a position. remember_window_place writes the window's current position and size
 * back under the same key. The screen is chosen by the remembered rectangle's centre, then its
 * top-left corner, then the window's own screen if it is visible, and otherwise the primary
 * screen.
 */
#include "window_keeper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "files/config.h"
#include "files/window_places.h"

namespace orvel {

namespace {

window_rect to_rect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The centre is tried first so that a rectangle spanning two screens belongs to the screen holding
// most of it. The corner is the fallback when the centre falls in a gap between screens.
QScreen* screen_of(const QWidget* window, const std::optional<window_rect>& at) {
    if (at) {
        // For example, at = {100, 50, 400, 300} tests the point (300, 200).
        if (QScreen* s = QGuiApplication::screenAt(QPoint(at->x + at->width / 2, at->y + at->height / 2)))
            return s;
        if (QScreen* s = QGuiApplication::screenAt(QPoint(at->x, at->y))) return s;
    }
    // The window's own screen is used only when the window is visible, because a hidden window may
    // not have been placed yet.
    if (window->isVisible() && window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}

QRect area_on(const QWidget* window, QScreen* screen) {
    // With no screen at all, the area is a 32768-pixel square from the origin, so fitting sets
    // practically no limit.
    if (!screen) return {0, 0, 1 << 15, 1 << 15};
    // The frame is known once the window has been shown; the size is that of the contents.
    const QSize frame = window->frameGeometry().size() - window->size();
    const QRect a = screen->availableGeometry();
    return {a.topLeft(),
            QSize(a.width() - std::max(0, frame.width()), a.height() - std::max(0, frame.height()))};
}

void apply(QWidget* window, const window_rect& r) {
    // The size is applied before the position.
    window->resize(r.width, r.height);
    window->move(r.x, r.y);
}

} // namespace

QRect available_area(const QWidget* window) {
    return area_on(window, screen_of(window, std::nullopt));
}

void place_window(QWidget* window, const char* key, QSize preferred) {
    // The remembered place also chooses the screen, so the window returns to the monitor it was
    // left on.
    const auto remembered = parse_place(config::getstring(key));
    const QRect area = area_on(window, screen_of(window, remembered));
    apply(window, fit_window(preferred.width(), preferred.height(), remembered, to_rect(area)));
}

void fit_window_to_screen(QWidget* window, QSize preferred) {
    const QRect area = available_area(window);
    // The rectangle to fit is the window's current position with the preferred size, not its
    // current size.
    window_rect now = to_rect(QRect(window->pos(), preferred));
    apply(window, fit_window(preferred.width(), preferred.height(), now, to_rect(area)));
}

void remember_window_place(const QWidget* window, const char* key) {
    // Stores pos and size as one place text under the key, for place_window to read back.
    remember_setting(key, place_text(to_rect(QRect(window->pos(), window->size()))));
}

} // namespace orvel
