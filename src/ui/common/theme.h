#pragma once
// The editor's colour theme: the desktop's own palette, or a light or a dark one of the editor's,
// chosen in View > Theme and kept in the preferences. Everything the views draw in colours of their
// own (row tints, focus frames) takes them from the palette in force, so it reads in each.
#include <QPalette>
#include <QString>

class QMenu;

namespace orvel {

enum class theme { system, light, dark };

/// The editor's light and dark palettes; text on them meets the contrast the accessibility
/// guidelines ask for (4.5 to 1).
QPalette light_palette();
QPalette dark_palette();

/// The outline of a check box or radio button in palette `p`: 3 to 1 against both the field colour and
/// the window colour in the editor's palettes.
QColor component_outline(const QPalette& p);
/// Sets the application's style to the desktop's own with that outline round check boxes and radio
/// buttons, list and table cells included; apply_theme does it first.
void use_component_style();

/// "System", "Light" or "Dark", as shown in the menu and stored in the preferences.
QString theme_name(theme t);
/// The theme stored in the preferences; the system's when none (or an unknown one) is.
theme stored_theme();

/// Applies the theme to the whole application. The desktop's own palette is the one in force the first
/// time this is called.
void apply_theme(theme t);

/// Adds the Theme submenu (System, Light, Dark, the stored one checked) to `menu`; a choice applies
/// the theme and stores it.
void add_theme_menu(QMenu* menu);

} // namespace orvel
