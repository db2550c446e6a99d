#pragma once
// Whole-file text helpers shared by the setup file and the preferences store.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

/// The lines of a text, ended by LF, CR LF or CR. A final line without a terminator counts; the empty
/// text after a final terminator does not. A leading UTF-8 byte-order mark is dropped.
std::vector<std::string> split_lines(std::string_view text);
/// The lines of a text as split_lines finds them, one at a time and without a copy; empty lines are
/// skipped.
class nonempty_lines {
public:
    explicit nonempty_lines(std::string_view text);
    /// Gives the next line; false at the end of the text.
    bool next(std::string_view& line);

private:
    const char* p_;
    const char* end_;
    // The next LF and the next CR at or after p_ (end_ where there is none), or before p_ where that
    // is still to be searched for.
    const char* lf_;
    const char* cr_;
};

/// Calls `line` with each line of a nonempty_lines walk.
template <class F> void for_each_nonempty_line(std::string_view text, F&& line) {
    nonempty_lines lines(text);
    for (std::string_view l; lines.next(l);)
        line(l);
}

/// Whether a text is well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
bool valid_utf8(std::string_view text);
/// Length of the well-formed UTF-8 sequence that starts at text[i] (i < size), 0 when none does.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

/// A Latin-1 text as UTF-8: every byte is the character of the same number.
std::string latin1_to_utf8(std::string_view text);
/// A text that is mostly UTF-8 as UTF-8: each well-formed sequence is kept, and only a byte that
/// starts none is read as Latin-1. One stray byte changes only itself.
std::string utf8_or_latin1(std::string_view text);

} // namespace orvel::files
