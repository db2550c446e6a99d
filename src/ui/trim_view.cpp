#include "trim_view.h"

namespace orvel {

QWidget* create_trim_view(trim_listbox&, QWidget* parent) { return new QWidget(parent); }

} // namespace orvel
