#pragma once
// The preferences store: a fixed table of 128 key/value pairs, loaded once from a small file in the
// user's application-data folder and written back whole whenever a value changes. The file holds one
// table entry per line (key of pair 0, its value, key of pair 1, ...), always 256 lines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"

namespace orvel::config {

inline constexpr int pair_count = 128;
inline constexpr int entry_count = 2 * pair_count;
/// The longest key or value the store holds: the longest path the system takes. A longer one in the
/// file is read as empty; putconfig refuses one.
inline constexpr std::size_t max_entry_bytes = 4095;
/// The most of the file that is read: the whole table with every entry at its longest, each ended by
/// CR LF (just over 1 MB).
inline constexpr std::size_t max_file_bytes = entry_count * (max_entry_bytes + 2);

class store {
public:
    /// Sets the file name (name + ".ini") and loads the table. Tells the user when the folder or the
    /// file is missing; the table then stays empty and the first change creates the file.
    void initconfig(platform& plat, const std::string& name);
    /// The pair holding `key` (letter case ignored), with `cfound` set; otherwise the first free pair
    /// (or 0 when the table is full) with `cfound` cleared. The first empty key ends the used part.
    std::int32_t findconfig(const std::string& key);
    /// The value under `key`, or empty text.
    std::string getstring(const std::string& key);
    /// Stores the key (in the letter case given) and, when the value changed, the value, then writes the
    /// file. Keys are matched without letter case; values are compared exactly (paths are
    /// case-sensitive). A key or value holding a line break is refused: it would shift every later line;
    /// so is one longer than max_entry_bytes.
    void putconfig(const std::string& key, const std::string& value);
    void putconfig(const std::string& key, long long value);
    void putstring(const std::string& key, const std::string& value) { putconfig(key, value); }
    /// putconfig for several pairs, the file written once at the end when any value changed.
    void putconfigs(const std::vector<std::pair<std::string, std::string>>& pairs);
    /// Writes the whole table; false (and no message) when the file cannot be written.
    bool saveconfig();

    /// Full path of the preferences file, empty when the folder is unknown.
    std::string file_path() const;

    std::array<std::string, entry_count> parray;
    std::string filename;
    bool cfound = false;

private:
    /// Stores a pair in the table; true when the value changed (the file is not written).
    bool put(const std::string& key, const std::string& value);

    std::string folder_;
};

/// The application's store (module state).
store& instance();

void initconfig(platform& plat, const std::string& name);
std::int32_t findconfig(const std::string& key);
std::string getstring(const std::string& key);
void putconfig(const std::string& key, const std::string& value);
void putstring(const std::string& key, const std::string& value);
bool saveconfig();

} // namespace orvel::config
