#pragma once
#include <QWidget>

namespace orvel {
class platform;
class trim_listbox;

/// The view of the "Trims" tab over the trim list model; `plat` answers an error escaping a typed trim.
QWidget* create_trim_view(trim_listbox& model, platform& plat, QWidget* parent);

} // namespace orvel
