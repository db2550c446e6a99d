#pragma once
// Windows that fit the screen they open on and keep their size and place between runs, in the
// preferences.
#include <QRect>
#include <QSize>

class QWidget;

namespace orvel {

/// The area a window may take on the screen it is on (or will open on): the screen less its panels
/// and less the window's frame, as far as the frame is known yet.
QRect available_area(const QWidget* window);
/// Gives a top-level window its size and place from the last run, or its preferred size centred,
/// inside the available area of its screen.
void place_window(QWidget* window, const char* key, QSize preferred);
/// Resizes a window towards `preferred`, no larger than the available area, and moves it in as far as
/// needed to lie wholly inside it.
void fit_window_to_screen(QWidget* window, QSize preferred);
/// Each time the window is shown, once the window manager has put its frame round it, makes the
/// window, frame and all, fit the available area of its screen (shrinking it and moving it in as far
/// as needed). Before the frame is known the sizes above leave room for a usual one. place_window
/// does this for the windows it places.
void keep_inside_screen(QWidget* window);
/// Stores the window's size and place under `key`.
void remember_window_place(const QWidget* window, const char* key);

} // namespace orvel
