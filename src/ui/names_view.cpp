/*
 * Installs nothing: the function ignores both of its arguments.
 */
#include "names_view.h"

namespace orvel {

void install_names_view(main_window&, QWidget*) {}

} // namespace orvel
