/*
 * Gives install_pallet_view a body that creates no widgets and connects nothing to the model.
 */
#include "pallet_view.h"

namespace orvel {

void install_pallet_view(main_window&, QWidget*) {}

} // namespace orvel
