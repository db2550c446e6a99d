#pragma once
// The setup files written or read whole most recently, newest first, kept in the preferences store under
// the keys "recent_file_1" to "recent_file_8" (one path each; an empty value is no entry). A store
// written before the list existed simply has none of these keys.
#include <string>
#include <vector>

namespace orvel::recent {

/// Files the list holds at most.
inline constexpr int limit = 8;

/// The list, newest first.
std::vector<std::string> files();
/// Puts a file at the top of the list (moving it there when it is on it already); the oldest falls off.
void add(const std::string& path);
/// Takes a file off the list.
void remove(const std::string& path);
void clear();

} // namespace orvel::recent
