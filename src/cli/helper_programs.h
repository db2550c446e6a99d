#pragma once
// The helper programs of orvelctl: the commands that need the toolkit run there, so orvelctl itself
// loads none of it. A helper is found beside orvelctl (the build tree) or in the package's libexec
// folder (an installed orvelctl), and runs in orvelctl's place with the same arguments, so its output
// and exit status are the command's.
#include <string>
#include <vector>

#include "command.h"

namespace orvel::cli {

/// The network commands: the device-link window over the toolkit's socket.
inline constexpr const char* link_helper = "orvelctl-link";
/// The PDF report: the toolkit's PDF writer.
inline constexpr const char* pdf_helper = "orvelctl-pdf";

/// The folder the package installs the helpers in, as an absolute path.
std::string helper_install_folder();

/// The helper's path beside `program` or in the libexec folder relative to it (checked in that order);
/// empty when neither holds an executable of that name. A `program` that is not an absolute path (empty
/// when orvelctl cannot tell its own) says nothing of where orvelctl is: only the install folder is
/// looked in then, never the working folder.
std::string find_helper(const std::string& program, const char* name);

/// The path of the running program; empty when it cannot be told.
std::string own_path();

/// Replaces this process with the helper, passing `args` (the command first) on. Returns only when that
/// fails, with exit status 2 and a message on `io.err`.
int exec_helper(const char* name, const std::vector<std::string>& args, streams& io);

} // namespace orvel::cli
