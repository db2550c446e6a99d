#pragma once
#include <QWidget>

namespace orvel {
class main_window;

/// Creates the view of this window over the main window's model and keeps it in step with the model.
void install_pallet_view(main_window& model, QWidget* main_widget);

} // namespace orvel
