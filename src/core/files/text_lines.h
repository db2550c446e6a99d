#pragma once
// The lines of a text, whatever line ends it uses.
#include <string>
#include <string_view>
#include <vector>

namespace orvel::files {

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

} // namespace orvel::files
