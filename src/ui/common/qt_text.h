#pragma once
// The core's texts are UTF-8 in std::string; the views hand them to Qt through this one conversion.
#include <string>

#include <QString>

namespace orvel {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace orvel
