#pragma once
// The unit's front panel on the device-link window's second page: the drawn keys, knob, SPL read-out,
// bank button, status label and meter bridge of the link window model, at the panel's window
// coordinates, and the function pop-up as a menu under the key that was right-clicked.
class QWidget;

namespace orvel {

class front_panel_group;
class platform;

/// The page, named "key_panel_page". Its elements keep the window coordinates of the panel's layout
/// wherever the page lies, unless the page starts lower than the panel's top: then the whole panel
/// moves down with it.
QWidget* make_front_panel(front_panel_group& panel, platform& plat);

} // namespace orvel
