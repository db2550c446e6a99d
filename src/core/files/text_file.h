#pragma once
// Whole-file text helpers shared by the setup file and the preferences store.
#include <string>
#include <string_view>
#include <vector>

namespace orvel::files {

/// Reads a whole file as bytes; false when it cannot be opened or read.
bool read_file(const std::string& path, std::string& content);

/// Writes a whole file so that a failure never destroys the previous one: the bytes go to a temporary
/// file in the same folder, which is flushed to disk and then renamed over the target. False when any
/// step fails; the target is then untouched and the temporary file removed.
bool write_file_atomic(const std::string& path, std::string_view content);

/// The temporary file `write_file_atomic` uses for a target.
std::string temporary_path_for(const std::string& path);

/// The lines of a text, ended by LF, CR LF or CR. A final line without a terminator counts; the empty
/// text after a final terminator does not. A leading UTF-8 byte-order mark is dropped.
std::vector<std::string> split_lines(std::string_view text);

/// Whether a text is well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
bool valid_utf8(std::string_view text);

/// A Latin-1 text as UTF-8: every byte is the character of the same number.
std::string latin1_to_utf8(std::string_view text);

} // namespace orvel::files
