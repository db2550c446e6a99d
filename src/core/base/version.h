#pragma once
// The version every program reports with --version: major.minor.build, as the build defines them
// (the same numbers the Debian package carries).
#include <string>

namespace orvel {

inline std::string version_text() {
    return std::to_string(ORVEL_VERSION_MAJOR) + "." + std::to_string(ORVEL_VERSION_MINOR) + "." +
           std::to_string(ORVEL_VERSION_BUILD);
}

} // namespace orvel
