#pragma once
// "Undo" and "Redo" of the Edit menu over the configuration's history.
class QMenu;

namespace orvel {

class main_window;
class platform;

/// Adds "Undo <step>" (Ctrl+Z) and "Redo <step>" (Ctrl+Shift+Z, Ctrl+Y) to the menu, following the
/// history. A focused text field keeps its own undo. Also closes, once each event has been handled,
/// the step that changes made outside any handler's step opened (grid clicks, keys and edits).
void add_history_items(QMenu& edit, main_window& model, platform& plat);

} // namespace orvel
