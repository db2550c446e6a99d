#pragma once
// Field splitters.
//
// A splitter takes the first field off an in/out text and returns it, so repeated calls walk along the
// text from left to right. The trimming splitters (all but `splitspace`) trim the field when a separator
// was found; without one they hand back the whole text untrimmed and leave the variable empty.
// `splitspace` never trims, and without a space it returns empty text and leaves the variable alone.
// Every char is one character, so the splitters work on byte strings as well.
#include <string>
#include <string_view>

namespace orvel::qzsr {

std::string splittab(std::string& s);
/// As splittab, over a view: the field and the rest are parts of the same text, nothing is copied.
std::string_view splittab(std::string_view& s);
std::string splitcomma(std::string& s);
std::string splitstop(std::string& s);
std::string splitcolon(std::string& s);
std::string splitzero(std::string& s);
std::string splitspace(std::string& s);

} // namespace orvel::qzsr
