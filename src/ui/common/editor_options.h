#pragma once
// The editor's command line: the setup file to open (as a file manager passes it), where the device
// link sends and the port it listens on. The defaults are the unit's; tests and demos point the editor
// at a simulated unit on loopback.
#include <optional>

#include <QString>
#include <QStringList>

#include "link/link_settings.h"

namespace orvel {

class main_window;
class platform;

struct editor_options {
    link_settings link;
    /// The setup file named on the command line.
    std::optional<QString> file;
    bool help = false;
    QString help_text;
    bool version = false;
    /// "orvel-editor 1.0.1" and a line feed.
    QString version_text;
    /// Why the command line cannot be used; set instead of the rest.
    std::optional<QString> error;
};

/// Reads the arguments (the program name first, the toolkit's own options already taken out) over
/// `base`, whose access code is kept.
editor_options parse_editor_options(const QStringList& arguments, const link_settings& base = {});

/// The arguments without the toolkit's own options (-platform NAME, -style=NAME, -reverse ...), as the
/// application object will take them out. Lets the command line be judged before the toolkit starts,
/// which needs a display.
QStringList without_toolkit_options(const QStringList& arguments);

/// Loads the setup file named on the command line into an opened main window as "load File" does: a
/// file read whole becomes the one start-up loads. A file that is not there is reported.
void open_file_argument(main_window& model, platform& plat, const QString& path);

} // namespace orvel
