#pragma once
// Whole-file text helpers shared by the setup file and the preferences store.
#include <string>
#include <string_view>
#include <vector>

namespace orvel::files {

/// Whether a path names a regular file (or a link to one). Tells a FIFO or a device from a file
/// without opening it.
bool is_regular_input(const std::string& path);

/// Reads a whole file as bytes; false when it is not a regular file (nothing else is even opened: a
/// FIFO would block) or cannot be opened or read.
bool read_file(const std::string& path, std::string& content);

/// Writes a whole file so that a failure never destroys the previous one: the bytes go to a new file
/// with a unique name in the same folder (created exclusively, never through a link), which is flushed
/// to disk and renamed over the target; then the folder is flushed. A link is followed to the file it
/// names. A target that exists keeps its mode, and its owner where the process may change it.
/// Refused: a target that exists and is not a regular file (a folder, FIFO or device), and a target
/// the user may not write (for root: one without any write bit). False when refused or when any step
/// fails; the target is then untouched, no temporary file is left, and `why` (if given) says why.
bool write_file_atomic(const std::string& path, std::string_view content, std::string* why = nullptr);

/// The lines of a text, ended by LF, CR LF or CR. A final line without a terminator counts; the empty
/// text after a final terminator does not. A leading UTF-8 byte-order mark is dropped.
std::vector<std::string> split_lines(std::string_view text);

/// Whether a text is well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
bool valid_utf8(std::string_view text);
/// Length of the well-formed UTF-8 sequence that starts at text[i] (i < size), 0 when none does.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

/// A Latin-1 text as UTF-8: every byte is the character of the same number.
std::string latin1_to_utf8(std::string_view text);

} // namespace orvel::files
