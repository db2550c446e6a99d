#pragma once
// Field splitters and the file dialogs of the setup files.
//
// A splitter takes the first field off an in/out text and returns it, so repeated calls walk along the
// text from left to right. The trimming splitters (all but `splitspace`) trim the field when a separator
// was found; without one they hand back the whole text untrimmed and leave the variable empty.
// `splitspace` never trims, and without a space it returns empty text and leaves the variable alone.
// Every char is one character, so the splitters work on byte strings as well.
#include <string>

#include "app/platform.h"

namespace orvel::qzsr {

std::string splittab(std::string& s);
std::string splitcomma(std::string& s);
std::string splitstop(std::string& s);
std::string splitcolon(std::string& s);
std::string splitzero(std::string& s);
std::string splitspace(std::string& s);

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
