#include "files/config.h"

#include <filesystem>

#include "base/subr.h"
#include "files/read_file.h"
#include "files/write_file.h"

namespace orvel::config {

namespace {
// What one line of the file cannot hold: a line break would shift every later entry, and an entry past
// the longest is not read back.
bool fits_a_line(const std::string& s) {
    return s.size() <= max_entry_bytes && s.find_first_of("\r\n") == std::string::npos;
}
} // namespace

void store::initconfig(platform& plat, const std::string& name) {
    parray.fill({});
    cfound = false;
    filename = name + ".ini";
    folder_ = plat.app_data_folder();
    if (folder_.empty()) {
        plat.message("config directory missing", message_kind::error);
        return;
    }
    std::error_code ec;
    // A first start has no file yet; the first change creates it, so there is nothing to tell. Only the
    // lines of the table are read, and no more of the file than the whole table may take: whatever
    // follows is never looked at, and an entry longer than any the store writes is read as empty.
    if (!std::filesystem::is_regular_file(file_path(), ec)) return;
    std::size_t i = 0;
    files::read_lines(
        file_path(), parray.size(), [&](std::string&& line) { parray[i++] = std::move(line); },
        max_entry_bytes, max_file_bytes);
}

std::string store::file_path() const {
    if (folder_.empty()) return {};
    return (std::filesystem::path(folder_) / filename).string();
}

std::int32_t store::findconfig(const std::string& key) {
    cfound = false;
    for (std::int32_t k = 0; k < pair_count; ++k) {
        const auto& stored = parray[2 * static_cast<std::size_t>(k)];
        if (stored.empty()) return k;
        if (subr::iequals(stored, key)) {
            cfound = true;
            return k;
        }
    }
    return 0;
}

std::string store::getstring(const std::string& key) {
    auto k = findconfig(key);
    return cfound ? parray[2 * static_cast<std::size_t>(k) + 1] : std::string();
}

void store::putconfig(const std::string& key, const std::string& value) {
    if (put(key, value)) saveconfig();
}

void store::putconfigs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    bool changed = false;
    for (const auto& [key, value] : pairs)
        changed = put(key, value) || changed;
    if (changed) saveconfig();
}

bool store::put(const std::string& key, const std::string& value) {
    if (!fits_a_line(key) || !fits_a_line(value)) return false;
    auto k = static_cast<std::size_t>(findconfig(key));
    parray[2 * k] = key;
    // Values are compared exactly: paths are case-sensitive here, so a path that differs only in letter
    // case is a different file and must be stored.
    if (parray[2 * k + 1] == value) return false;
    parray[2 * k + 1] = value;
    return true;
}

void store::putconfig(const std::string& key, long long value) {
    putconfig(key, subr::str(value));
}

bool store::saveconfig() {
    if (folder_.empty() || filename.empty()) return false;
    std::string content;
    for (const auto& entry : parray) {
        content += entry;
        content += '\n';
    }
    // The file may hold an access code: a new one is the user's alone.
    return files::write_file_atomic(file_path(), content, nullptr, 0600);
}

store& instance() {
    static store s;
    return s;
}

void initconfig(platform& plat, const std::string& name) {
    instance().initconfig(plat, name);
}
std::int32_t findconfig(const std::string& key) {
    return instance().findconfig(key);
}
std::string getstring(const std::string& key) {
    return instance().getstring(key);
}
void putconfig(const std::string& key, const std::string& value) {
    instance().putconfig(key, value);
}
void putstring(const std::string& key, const std::string& value) {
    instance().putstring(key, value);
}
bool saveconfig() {
    return instance().saveconfig();
}

} // namespace orvel::config
