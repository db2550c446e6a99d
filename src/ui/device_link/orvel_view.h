#pragma once
// The device-link window "Orvel": the device list, the link log, the interface choice, the help text
// and the five command tabs on its first page; the unit's front panel on its second. Every widget
// mirrors a control object of the link window model and forwards the user's input to it.
#include <QWidget>

namespace orvel {
class main_window;

/// Preferred height of the window; its preferred width is the model's. On a smaller screen the window
/// is made to fit and its contents scroll.
inline constexpr int orvel_view_height = 801;

/// Creates the view of the link window over the main window's model (creating that window, so the
/// main window's network must be set first) and keeps it in step with the model: shown while the
/// model's window is visible. The view is a child window of `main_widget`, named "orvel".
void install_orvel_view(main_window& model, QWidget* main_widget);

} // namespace orvel
