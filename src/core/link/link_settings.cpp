/*
 * Starts from the defaults; an empty stored code keeps the default access code.
 */
#include "link/link_settings.h"

#include "files/config.h"

namespace orvel {

link_settings link_settings_from_preferences() {
    link_settings s;
    auto code = config::getstring(access_code_key);
    if (!code.empty()) s.access_code = code;
    return s;
}

} // namespace orvel
