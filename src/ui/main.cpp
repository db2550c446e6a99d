#include <cstdio>
#include <functional>
#include <utility>

#include <QApplication>

#include "base/dispatch.h"
#include "files/config.h"
#include "app/main_window.h"

#include "common/editor_options.h"
#include "common/qt_platform.h"
#include "common/theme.h"
#include "main_window/main_window_view.h"

#include "qt_link_services.h"

namespace {

QStringList raw_arguments(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

int usage_error(const QString& text) {
    std::fprintf(stderr, "orvel-editor: %s\nTry 'orvel-editor --help'.\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Help, the version and a bad command line need no display, so they are answered before the
    // toolkit starts (which would stop at once without one).
    const auto early = orvel::parse_editor_options(orvel::without_toolkit_options(raw_arguments(argc, argv)));
    if (early.error) return usage_error(*early.error);
    if (early.help) {
        std::fputs(qPrintable(early.help_text), stdout);
        return 0;
    }
    if (early.version) {
        std::fputs(qPrintable(early.version_text), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    // The toolkit has taken its own options out of the arguments by now. A bad command line is refused
    // before anything can ask the user a question.
    const auto options = orvel::parse_editor_options(QCoreApplication::arguments());
    if (options.error) return usage_error(*options.error);

    orvel::qt_platform plat;
    // The preferences store opens before the main window: its open handler loads the last setup file.
    orvel::dispatch(plat, [&] { orvel::config::initconfig(plat, "tavixconfig"); });
    // The theme chosen last, before any window is drawn.
    orvel::apply_theme(orvel::stored_theme());
    // Then the key-function tables of the device-link window's front panel, before any window that shows
    // them exists.
    orvel::key_tables keys;
    orvel::dispatch(plat, [&] { keys.fill(); });
    // The access code lives in the preferences so it can be changed there; write the default once.
    orvel::link_settings settings = options.link;
    orvel::dispatch(plat, [&] {
        if (orvel::config::getstring(orvel::access_code_key).empty())
            orvel::config::putstring(orvel::access_code_key, orvel::link_settings{}.access_code);
        settings.access_code = orvel::link_settings_from_preferences().access_code;
    });

    // The network outlives the main window model, whose link window holds on to it.
    orvel::link::qt_link_services network;
    orvel::main_window model(plat);
    model.set_link({network.socket, network.timer, network.interfaces}, settings, std::move(keys));
    orvel::main_window_view view(model, plat);
    plat.set_parent(&view);
    // A file from the command line (a file manager's "open with") is the only one loaded: the one used
    // last is not read first.
    std::function<void()> load_first;
    if (options.file) load_first = [&] { orvel::open_file_argument(model, plat, *options.file); };
    orvel::dispatch(plat, [&] { model.open(load_first); });
    return app.exec();
}
