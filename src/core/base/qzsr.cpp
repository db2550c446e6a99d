/*
 * Every std::string splitter except splitspace goes through split_trimmed, which cuts the text at
 * the first separator, so the trimming rules are the same for tab, comma, stop, colon and zero.
 */
#include "base/qzsr.h"

#include <utility>

#include "base/subr.h"

namespace orvel::qzsr {

namespace {

std::string split_trimmed(std::string& s, char separator) {
    auto p = s.find(separator);
    // With no separator the whole text moves out by swap, untrimmed, and s is left empty, so a
    // calling loop ends.
    if (p == std::string::npos) {
        std::string whole;
        whole.swap(s);
        return whole;
    }
    std::string field = subr::trim(std::string_view(s).substr(0, p));
    // Erasing through the separator: "a , b" split on ',' returns "a" and leaves " b" for the next
    // call.
    s.erase(0, p + 1);
    return field;
}

} // namespace

std::string splittab(std::string& s) {
    return split_trimmed(s, '\t');
}
std::string_view splittab(std::string_view& s) {
    const auto p = s.find('\t');
    if (p == std::string_view::npos) return std::exchange(s, {});
    const auto field = subr::trim_view(s.substr(0, p));
    s.remove_prefix(p + 1);
    return field;
}
std::string splitcomma(std::string& s) {
    return split_trimmed(s, ',');
}
std::string splitstop(std::string& s) {
    return split_trimmed(s, '.');
}
std::string splitcolon(std::string& s) {
    return split_trimmed(s, ':');
}
std::string splitzero(std::string& s) {
    return split_trimmed(s, '\0');
}

std::string splitspace(std::string& s) {
    auto p = s.find(' ');
    // Without a space nothing is taken and s stays whole.
    if (p == std::string::npos) return {};
    std::string field = s.substr(0, p);
    s.erase(0, p + 1);
    return field;
}

} // namespace orvel::qzsr
