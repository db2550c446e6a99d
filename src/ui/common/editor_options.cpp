/*
 * Judges the editor's command line in two steps. without_toolkit_options() first removes the
 * options the Qt application object would take, so that parse_editor_options() can run before any
 * display exists. The parser then reads help, version, one optional setup file and the link's
 * target and ports over a base link_settings. The first problem found ends parsing with `error`
 * set; help and version return at once with their text. open_file_argument() loads the named file
 * into an opened window.
 */
#include "common/editor_options.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHostAddress>

#include "base/platform.h"
#include "base/version.h"
#include "files/file_dialogs.h"
#include "app/main_window.h"

namespace orvel {

namespace {

/// A port number from `min` to 65535, or nothing.
std::optional<std::uint16_t> port_value(const QString& text, int min) {
    // For example "0" passes with min 0 but not with min 1, while "65536" and "80x" fail and a
    // negative number falls under min.
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n < min || n > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

// The options QGuiApplication and QApplication take out of the command line, with and without a value.
const QStringList toolkit_options_with_value = {QStringLiteral("platform"),
                                                QStringLiteral("platformpluginpath"),
                                                QStringLiteral("platformtheme"),
                                                QStringLiteral("plugin"),
                                                QStringLiteral("qwindowgeometry"),
                                                QStringLiteral("qwindowicon"),
                                                QStringLiteral("qwindowtitle"),
                                                QStringLiteral("session"),
                                                QStringLiteral("display"),
                                                QStringLiteral("geometry"),
                                                QStringLiteral("name"),
                                                QStringLiteral("title"),
                                                QStringLiteral("visual"),
                                                QStringLiteral("style"),
                                                QStringLiteral("stylesheet"),
                                                QStringLiteral("qmljsdebugger")};
// These take no value; given with "=value" a flag is left in place for the parser to report.
const QStringList toolkit_flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                   QStringLiteral("sync"),    QStringLiteral("testability")};

} // namespace

QStringList without_toolkit_options(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // After "--" everything is a file name.
        if (i != 0 && a == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        // Index 0 is the program name and is always kept, even when it starts with a dash.
        if (i == 0 || !a.startsWith(QLatin1Char('-'))) {
            kept << a;
            continue;
        }
        // The toolkit reads "--platform" as "-platform".
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const bool inline_value = eq >= 0;
        if (inline_value) name.truncate(eq);
        if (toolkit_flags.contains(name) && !inline_value) continue;
        if (toolkit_options_with_value.contains(name)) {
            // Without "=", the value is the next argument and is skipped as well: "-style fusion"
            // drops two entries, "--style=fusion" one. A trailing "-style" with nothing after it
            // only moves i past the end.
            if (!inline_value) ++i;
            continue;
        }
        // Options the toolkit does not take, such as "--port", stay for parse_editor_options.
        kept << a;
    }
    return kept;
}

void open_file_argument(main_window& model, platform& plat, const QString& path) {
    const QFileInfo info(path);
    // A directory or a missing path is reported as not found, and nothing is loaded.
    if (!info.isFile()) {
        plat.message("File not found: " + path.toStdString(), message_kind::error);
        return;
    }
    const std::string file = info.absoluteFilePath().toStdString();
    // The absolute path is remembered only when the load reports success.
    if (model.Fileload(file)) qzsr::remember_setup_file(file);
}

editor_options parse_editor_options(const QStringList& arguments, const link_settings& base) {
    editor_options o;
    o.link = base;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configuration editor for Orvel studio monitor controllers."));
    // With ParseAsLongOptions, "-target" means the same as "--target" and is not read as a bundle
    // of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help_option({QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Show this help and exit."));
    const QCommandLineOption version_option({QStringLiteral("v"), QStringLiteral("version")},
                                            QStringLiteral("Show the version and exit."));
    const QCommandLineOption target(
        QStringLiteral("target"),
        QStringLiteral("IPv4 address the device link sends every datagram to (default %1).")
            .arg(QString::fromStdString(link_settings{}.target)),
        QStringLiteral("ADDR"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("UDP port the units listen on (default %1).").arg(link_settings{}.port),
        QStringLiteral("N"));
    const QCommandLineOption local_port(
        QStringLiteral("local-port"),
        QStringLiteral("UDP port the device link listens on (default %1; 0 picks any free port).")
            .arg(link_settings{}.local_port),
        QStringLiteral("N"));
    parser.addOption(help_option);
    parser.addOption(version_option);
    parser.addOption(target);
    parser.addOption(port);
    parser.addOption(local_port);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Setup file (.qzt) to open, as \"load File\" opens it."),
                                 QStringLiteral("[FILE]"));

    // An unknown option or a missing value stops here with the parser's own message.
    if (!parser.parse(arguments)) {
        o.error = parser.errorText();
        return o;
    }
    if (parser.isSet(help_option)) {
        o.help = true;
        // The parser names the program after the running executable, or not at all when help is asked
        // for before the application object exists (so that it needs no display).
        o.help_text = parser.helpText();
        // Only the first line, the usage line, is replaced; the option list below it stays.
        o.help_text.replace(0, o.help_text.indexOf(QLatin1Char('\n')),
                            QStringLiteral("Usage: orvel-editor [options] [FILE]"));
        return o;
    }
    // Help is checked first, so it wins when both are given.
    if (parser.isSet(version_option)) {
        o.version = true;
        o.version_text = QStringLiteral("orvel-editor %1\n").arg(QString::fromStdString(version_text()));
        return o;
    }
    const QStringList files = parser.positionalArguments();
    // Of three names, the second is the one quoted in the error.
    if (files.size() > 1) {
        o.error = QStringLiteral("Unexpected argument '%1': one setup file at a time.").arg(files[1]);
        return o;
    }
    if (!files.isEmpty()) o.file = files.first();
    if (parser.isSet(target)) {
        const QString text = parser.value(target);
        QHostAddress address;
        // Four dotted numbers only: the toolkit would also take short forms such as "127.1".
        if (text.count(QLatin1Char('.')) != 3 || !address.setAddress(text) ||
            address.protocol() != QAbstractSocket::IPv4Protocol) {
            o.error = QStringLiteral("--target wants an IPv4 address, not '%1'.").arg(text);
            return o;
        }
        // The address is stored as QHostAddress writes it back, not as typed.
        o.link.target = address.toString().toStdString();
    }
    if (parser.isSet(port)) {
        auto n = port_value(parser.value(port), 1);
        if (!n) {
            o.error = QStringLiteral("--port wants a port number from 1 to 65535, not '%1'.")
                          .arg(parser.value(port));
            return o;
        }
        o.link.port = *n;
    }
    if (parser.isSet(local_port)) {
        // Unlike --port, which must be 1 or above, --local-port allows 0 for any free port.
        auto n = port_value(parser.value(local_port), 0);
        if (!n) {
            o.error = QStringLiteral("--local-port wants a port number from 0 to 65535, not '%1'.")
                          .arg(parser.value(local_port));
            return o;
        }
        o.link.local_port = *n;
    }
    // Options not given keep their values from `base`, including fields no option sets.
    return o;
}

} // namespace orvel
