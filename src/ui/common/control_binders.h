#pragma once
// Binders between generic widgets and the control objects of the models. Each widget mirrors its
// control's state (text, caption, rows, selection, visibility, enabled, tool tip) whenever the control
// changes, and forwards the user's input to the control's setter or to a handler of the model, through
// the error dispatch. The binding lives as long as the widget.
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QString;
class QWidget;

namespace orvel {

class button;
class check_box;
class group_box;
class label;
class list_box;
class platform;
class popup_menu;
class text_field;
class window_state;

/// A tool tip that shows `text` as it is: the desktop reads a tip that looks like markup as markup, so
/// such a text (a name from a file or a unit) is escaped first. Other texts are returned unchanged.
QString plain_tip(const QString& text);

/// The label shows its text as plain text, never as markup.
void bind_label(QLabel* widget, label& control);
void bind_group_box(QGroupBox* widget, group_box& control);
void bind_button(QPushButton* widget, button& control, platform& plat);
/// `lost_focus` runs when the field loses the keyboard focus.
void bind_text_field(QLineEdit* widget, text_field& control, platform& plat,
                     std::function<void()> lost_focus = {});
void bind_check_box(QCheckBox* widget, check_box& control, platform& plat);
void bind_popup_menu(QComboBox* widget, popup_menu& control, platform& plat);
void bind_list_box(QListWidget* widget, list_box& control, platform& plat);
/// Title and shown/hidden state of a window.
void bind_window(QWidget* widget, window_state& state);

} // namespace orvel
