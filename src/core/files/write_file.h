#pragma once
// Writing files safely: a failed or interrupted save never destroys the previous file.
#include <string>
#include <string_view>

namespace orvel::files {

/// Writes a whole file so that a failure never destroys the previous one: the bytes go to a new file
/// with a unique name in the same folder (created exclusively, never through a link), which is flushed
/// to disk and renamed over the target; then the folder is flushed. A link is followed to the file it
/// names. A target that exists keeps its mode, and its owner where the process may change it.
/// Refused: a target that exists and is not a regular file (a folder, FIFO or device), and a target
/// the user may not write (for root: one without any write bit). False when refused or when any step
/// fails; the target is then untouched, no temporary file is left, and `why` (if given) says why.
/// The temporary file has the target's mode from the start (`new_mode`, less the umask, for a new
/// target), so the new contents are never readable by more users than the old ones. Its name carries
/// the process id; temporaries of the same target left by a process that is gone (killed while
/// saving) are removed.
bool write_file_atomic(const std::string& path, std::string_view content, std::string* why = nullptr,
                       unsigned new_mode = 0666);

} // namespace orvel::files
