#pragma once
// The file dialogs of the setup and calibration files, and the memory of the setup file used last.
#include <string>

#include "base/platform.h"

namespace orvel::qzsr {

/// Preferences key of the setup file used last.
inline constexpr const char* last_file_key = "qzt_absolutepath";

/// Modal open dialog for files of the type of `suggested` ("format.qzt", "usercal.qzc"). Returns the
/// chosen absolute path, or empty text when cancelled.
std::string openqztfile(platform& plat, const std::string& suggested);

/// Modal save dialog. "." and the extension of `suggested` are added to a chosen name that does not
/// hold them anywhere (letter case ignored); when the file so named exists, the user is asked whether
/// to replace it (No cancels). Returns the absolute path, or empty text when cancelled.
std::string saveasqztfile(platform& plat, const std::string& suggested);

/// The same save dialog for a file that is not a setup file (an exported report): its own title and
/// file-type name, the same extension and replace rules.
std::string save_file_as(platform& plat, const std::string& title, const std::string& filter_name,
                         const std::string& suggested);

/// The question that asks before a file is replaced, naming it.
std::string replace_text(const std::string& file_name);

/// Remembers a setup file as the one start-up loads, and puts it at the top of the recent files. Called
/// once the file was read whole or written: a file that failed is not remembered.
void remember_setup_file(const std::string& path);

/// The setup file chosen last (which may no longer exist), or empty text when none is remembered.
std::string getlastqztfile();

/// What the two dialogs are asked to show for a suggested name; exposed for tests and the views.
file_dialog_request open_request(platform& plat, const std::string& suggested);
file_dialog_request save_request(platform& plat, const std::string& suggested);

} // namespace orvel::qzsr
