#pragma once
// The main window's menu bar: File, Edit, View and Help.
class QMainWindow;

namespace orvel {

class main_window;
class platform;

void build_main_window_menus(QMainWindow& window, main_window& model, platform& plat);

} // namespace orvel
