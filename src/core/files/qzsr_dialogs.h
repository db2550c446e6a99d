#pragma once
// The file dialogs of the setup and calibration files, and the memory of the setup file used last.
#include <string>

#include "base/platform.h"

namespace orvel::qzsr {

/// Preferences key of the setup file used last.
inline constexpr const char* last_file_key = "qzt_absolutepath";

/// Modal open dialog for files of the type of `suggested` ("format.qzt", "usercal.qzc"). Returns the
/// chosen absolute path, or empty text when cancelled. A chosen setup file (.qzt) is remembered as the
/// one start-up loads; a calibration file is not.
std::string openqztfile(platform& plat, const std::string& suggested);

/// Modal save dialog. "." and the extension of `suggested` are added to a chosen name that does not
/// hold them anywhere (letter case ignored). Returns the absolute path, or empty text when cancelled.
/// A chosen setup file (.qzt) is remembered as the one start-up loads; a calibration file is not.
std::string saveasqztfile(platform& plat, const std::string& suggested);

/// The setup file chosen last (which may no longer exist), or empty text when none is remembered.
std::string getlastqztfile();

/// What the two dialogs are asked to show for a suggested name; exposed for tests and the views.
file_dialog_request open_request(platform& plat, const std::string& suggested);
file_dialog_request save_request(platform& plat, const std::string& suggested);

} // namespace orvel::qzsr
