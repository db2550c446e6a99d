/*
 * Keeps the recent list in the preferences store under numbered keys, one path each. files reads
 * every key and drops empty and repeated paths; add, remove and clear each build a new list from
 * it and hand every key to putconfigs at once, so one change writes the file once at most.
 */
#include "files/recent_files.h"

#include <algorithm>
#include <utility>

#include "base/subr.h"
#include "files/config.h"

namespace orvel::recent {

namespace {

// Numbered from one: index 0 gives "recent_file_1".
std::string key(int i) {
    return "recent_file_" + subr::str(static_cast<long long>(i) + 1);
}

void store(const std::vector<std::string>& list) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Every key up to limit is written, and those past the list's end are emptied, so a shorter
    // list leaves no old path behind.
    for (int i = 0; i < limit; ++i)
        pairs.emplace_back(key(i), i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)]
                                                                     : std::string());
    config::instance().putconfigs(pairs);
}

} // namespace

std::vector<std::string> files() {
    std::vector<std::string> list;
    for (int i = 0; i < limit; ++i) {
        auto path = config::getstring(key(i));
        // A list edited by hand may hold a path twice or leave gaps: show each file once.
        if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(std::move(path));
    }
    return list;
}

void add(const std::string& path) {
    if (path.empty()) return;
    auto list = files();
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > static_cast<std::size_t>(limit)) list.resize(static_cast<std::size_t>(limit));
    store(list);
}

void remove(const std::string& path) {
    auto list = files();
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    store(list);
}

void clear() {
    store({});
}

} // namespace orvel::recent
