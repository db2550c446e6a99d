/*
 * Gives install_popup_view a body that builds nothing and changes neither the model nor the main
 * widget.
 */
#include "popup_view.h"

namespace orvel {

void install_popup_view(main_window&, QWidget*) {}

} // namespace orvel
