#pragma once
// Whole-file reads and writes for tests that prepare files on disk and look at what was saved.
#include <filesystem>
#include <fstream>
#include <string>

#include "files/read_file.h"

namespace orvel::testing {

/// The file's bytes, read the way the editor reads a file; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
    std::string s;
    files::read_file(p.string(), s);
    return s;
}

/// Writes `s` to the file byte for byte, replacing what was there.
inline void write(const std::filesystem::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

} // namespace orvel::testing
