#pragma once
// The editor's command line: where the device link sends and the port it listens on. The defaults are
// the unit's; tests and demos point the editor at a simulated unit on loopback.
#include <QString>
#include <QStringList>
#include <optional>

#include "link/link_settings.h"

namespace orvel {

struct editor_options {
    link_settings link;
    bool help = false;
    QString help_text;
    /// Why the command line cannot be used; set instead of the rest.
    std::optional<QString> error;
};

/// Reads the arguments (the program name first, the toolkit's own options already taken out) over
/// `base`, whose access code is kept.
editor_options parse_editor_options(const QStringList& arguments, const link_settings& base = {});

} // namespace orvel
