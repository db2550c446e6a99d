#pragma once
// Reading files safely: only regular files are opened, and no more than a limit is read, whole or a
// line at a time.
#include <cstddef>
#include <functional>
#include <string>

namespace orvel::files {

/// Whether a path names a regular file (or a link to one). Tells a FIFO or a device from a file
/// without opening it.
bool is_regular_input(const std::string& path);

/// The most a setup file, or any other file read whole, may hold.
inline constexpr std::size_t max_input_bytes = std::size_t{64} << 20;

/// Reads a whole file as bytes; false when it is not a regular file (nothing else is even opened: a
/// FIFO would block), cannot be opened or read, is larger than `limit`, or holds more than its size
/// says (a file under /proc reports size 0 and may never end): its size cannot be known then. `why`
/// (if given) says which, for a message.
bool read_file(const std::string& path, std::string& content, std::string* why = nullptr,
               std::size_t limit = max_input_bytes);

/// Whether read_file's `why` refuses a file for its size: larger than the limit, or of no size that can
/// be known.
bool refused_for_size(const std::string& why);

/// Calls `line` for each of the first `max_lines` lines of a regular file, read a piece at a time, so
/// that only what is used is held. Lines end as in split_lines. No more than the first `max_bytes` of
/// the file are read: a line they end in the middle of is not given. A line longer than `max_line`
/// bytes is given as empty text, so the lines after it keep their places. False when the file cannot
/// be read (as read_file; nothing is called then).
bool read_lines(const std::string& path, std::size_t max_lines,
                const std::function<void(std::string&&)>& line, std::size_t max_line = max_input_bytes,
                std::size_t max_bytes = max_input_bytes);

/// For tests: the next `good` reads succeed and every read after them fails as an I/O error would;
/// a negative count turns the fault off.
void fail_reads_after(int good);

} // namespace orvel::files
