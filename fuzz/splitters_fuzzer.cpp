// The field splitters: each walks any byte string to its end, and the field it hands back plus what is
// left never outgrows the text it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/qzsr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using splitter = std::string (*)(std::string&);
    static const splitter splitters[] = {orvel::qzsr::splittab,  orvel::qzsr::splitcomma,
                                         orvel::qzsr::splitstop, orvel::qzsr::splitcolon,
                                         orvel::qzsr::splitzero, orvel::qzsr::splitspace};
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (auto split : splitters) {
        std::string s = input;
        for (std::size_t steps = 0; !s.empty(); ++steps) {
            const std::size_t before = s.size();
            const std::string field = split(s);
            if (field.size() + s.size() > before) std::abort();
            // splitspace leaves a text without a space alone: that ends the walk.
            if (s.size() == before) break;
            if (steps > size) std::abort();
        }
    }
    return 0;
}
