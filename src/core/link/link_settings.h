#pragma once
// Where the device link sends and listens, and the access code that guards SetIP+Name. The defaults are
// the unit's; the editor and orvelctl override the addresses from their command lines so that tests and
// demos can run on loopback.
#include <cstdint>
#include <string>

namespace orvel {

struct link_settings {
    std::string target = "255.255.255.255"; ///< destination address of every datagram
    std::uint16_t port = 10004;             ///< destination port
    std::uint16_t local_port = 10008;       ///< port the socket binds
    std::string access_code = "5273";       ///< what the password field must hold for SetIP+Name
};

/// Preferences key of the access code.
inline constexpr const char* access_code_key = "orvel_access_code";

/// The defaults, with the access code taken from the preferences store when it holds one.
link_settings link_settings_from_preferences();

} // namespace orvel
