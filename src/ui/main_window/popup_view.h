#pragma once
#include <QWidget>

namespace orvel {
class main_window;

/// Shows the assignment pop-up as a menu at the position the model chose (the mouse), whenever the
/// model has filled and shown it: the model's title heads the menu, one item per entry, the model's
/// selected entry highlighted. Choosing an item selects that entry and presses "Assign"; closing the
/// menu any other way presses "Cancel".
void install_popup_view(main_window& model, QWidget* main_widget);

} // namespace orvel
