#pragma once
#include <QWidget>

namespace orvel {
class trim_listbox;

/// The view of the "Trims" tab over the trim list model.
QWidget* create_trim_view(trim_listbox& model, QWidget* parent);

} // namespace orvel
