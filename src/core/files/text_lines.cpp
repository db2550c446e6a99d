#include "files/text_lines.h"

#include <algorithm>
#include <cstring>

namespace orvel::files {

std::vector<std::string> split_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {
// The first `c` in [from, end), or end when there is none.
const char* find_byte(const char* from, const char* end, char c) {
    if (from == end) return end;
    const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return at ? static_cast<const char*>(at) : end;
}
} // namespace

nonempty_lines::nonempty_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    p_ = text.data();
    end_ = p_ + text.size();
    // The next LF and the next CR are each searched for with the byte search of the C library and kept
    // until the lines pass them, so every byte is searched once whichever line ends the text uses.
    lf_ = find_byte(p_, end_, '\n');
    cr_ = find_byte(p_, end_, '\r');
}

bool nonempty_lines::next(std::string_view& line) {
    while (p_ < end_) {
        if (lf_ < p_) lf_ = find_byte(p_, end_, '\n');
        if (cr_ < p_) cr_ = find_byte(p_, end_, '\r');
        const char* const start = p_;
        const char* const stop = std::min(lf_, cr_);
        p_ = stop == end_ ? end_ : stop + 1;
        if (p_ < end_ && *stop == '\r' && *p_ == '\n') ++p_;
        if (stop > start) {
            line = std::string_view(start, static_cast<std::size_t>(stop - start));
            return true;
        }
    }
    return false;
}

} // namespace orvel::files
