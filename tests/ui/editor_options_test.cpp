// The editor's command line: the link's target and ports over the defaults, the setup file to open,
// the version, and what is refused.
#include <fstream>

#include <QtTest>

#include "files/config.h"
#include "files/file_dialogs.h"
#include "app/main_window.h"

#include "common/editor_options.h"

#include "../core/fake_platform.h"

using namespace orvel;

// Runs with QTEST_GUILESS_MAIN; the parser and the toolkit filter are called directly on argument
// lists.
class editor_options_test : public QObject {
    Q_OBJECT

private slots:
    // Each row holds the words after the program name, whether parsing must succeed, and the
    // expected target, port, local port and file.
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("local_port");
        QTest::addColumn<QString>("file");
        auto row = [](const char* name, std::initializer_list<const char*> words, bool ok,
                      const char* target = "255.255.255.255", int port = 10004, int local = 10008,
                      const char* file = "") {
            QStringList args;
            for (const char* w : words)
                args << QString::fromLatin1(w);
            QTest::newRow(name) << args << ok << QString::fromLatin1(target) << port << local
                                << QString::fromLatin1(file);
        };
        // clang-format off
        row("defaults",        {},                                                         true);
        // Local port 0 is accepted here, while the row "port 0" shows that a port of 0 is refused.
        row("loopback",        {"--target", "127.0.0.1", "--port", "34572", "--local-port", "0"},
                                                                                           true, "127.0.0.1", 34572, 0);
        // Both "--opt value" and "--opt=value" are read; an option not given keeps its default, so
        // the port stays 10004.
        row("equals form",     {"--target=10.0.0.5", "--local-port=20000"},                true, "10.0.0.5", 10004, 20000);
        // A host name, an IPv6 address and the short form "127.1" are all refused as targets.
        row("short address",   {"--target", "127.1"},                                      false);
        row("not an address",  {"--target", "unit.local"},                                 false);
        row("IPv6",            {"--target", "::1"},                                        false);
        // Ports of 0 and 65536, trailing characters after the number and a negative local port are
        // all refused.
        row("port 0",          {"--port", "0"},                                            false);
        row("port too big",    {"--port", "65536"},                                        false);
        row("port not number", {"--port", "10004x"},                                       false);
        row("local negative",  {"--local-port", "-1"},                                     false);
        // An option with nothing after it is an error, not an empty value.
        row("missing value",   {"--port"},                                                 false);
        row("unknown option",  {"--verbose"},                                              false);
        // A lone word without leading dashes is the setup file, taken with its space and the case
        // of its extension as given.
        row("a setup file",    {"studio a.QZT"},                                           true, "255.255.255.255", 10004, 10008, "studio a.QZT");
        // Link options may come before and after the file.
        row("file and link",   {"--port", "40000", "/tmp/x.qzt", "--local-port", "0"},     true, "255.255.255.255", 40000, 0, "/tmp/x.qzt");
        // After "--" a word starting with dashes is taken as the file, not as an option.
        row("file after --",   {"--", "--odd.qzt"},                                        true, "255.255.255.255", 10004, 10008, "--odd.qzt");
        // A second file name is refused rather than replacing the first.
        row("two files",       {"a.qzt", "b.qzt"},                                         false);
        // clang-format on
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        link_settings base;
        base.access_code = "kept";
        // The program name is put first, as it would be in argv; base carries access_code "kept"
        // to show the parser changes only target and ports.
        const auto o = parse_editor_options(QStringList{QStringLiteral("orvel-editor")} + args, base);
        // Success is an absent error; a refusal must also carry a non-empty error text.
        QCOMPARE(!o.error.has_value(), ok);
        if (!ok) {
            QVERIFY(!o.error->isEmpty());
            return;
        }
        QTEST(QString::fromStdString(o.link.target), "target");
        QTEST(int(o.link.port), "port");
        QTEST(int(o.link.local_port), "local_port");
        // Rows without a file expect the empty string, which value_or gives when file is unset.
        QTEST(o.file.value_or(QString()), "file");
        QCOMPARE(o.link.access_code, std::string("kept"));
    }

    void versionIsTheBuildsNumbers() {
        // Called with the arguments alone, so the base settings argument has a default.
        const auto o = parse_editor_options({QStringLiteral("orvel-editor"), QStringLiteral("--version")});
        QVERIFY(o.version && !o.error);
        // The text ends with a newline and takes its three numbers from the ORVEL_VERSION_ macros,
        // so it follows the build.
        QCOMPARE(o.version_text, QStringLiteral("orvel-editor %1.%2.%3\n")
                                     .arg(ORVEL_VERSION_MAJOR)
                                     .arg(ORVEL_VERSION_MINOR)
                                     .arg(ORVEL_VERSION_BUILD));
    }

    // What is left for the editor's own parser once the toolkit's options are out, so that a command
    // line can be judged before a display is needed.
    void toolkitOptionsTakenOut_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("kept");
        auto words = [](std::initializer_list<const char*> ws) {
            QStringList l{QStringLiteral("orvel-editor")};
            for (const char* w : ws)
                l << QString::fromLatin1(w);
            return l;
        };
        // clang-format off
        QTest::newRow("none")          << words({"--port", "1", "a.qzt"}) << words({"--port", "1", "a.qzt"});
        // A toolkit option that takes a value loses its value too, in both "-platform" and
        // "--platform" form; "-style=Fusion" goes as one word and a flag like "-reverse" goes
        // alone.
        QTest::newRow("with value")    << words({"-platform", "offscreen", "a.qzt"}) << words({"a.qzt"});
        QTest::newRow("double dash")   << words({"--platform", "xcb", "--port", "1"}) << words({"--port", "1"});
        QTest::newRow("equals")        << words({"-style=Fusion", "a.qzt"}) << words({"a.qzt"});
        QTest::newRow("flag")          << words({"-reverse", "a.qzt"}) << words({"a.qzt"});
        // Unknown options stay, for the editor's own parser to refuse.
        QTest::newRow("unknown stays") << words({"--bogus", "-reverse"}) << words({"--bogus"});
        // Nothing after "--" is removed, and the "--" itself stays, so the editor's parser then
        // reads the next word as the file.
        QTest::newRow("after --")      << words({"--", "-style", "x"}) << words({"--", "-style", "x"});
        // clang-format on
    }
    void toolkitOptionsTakenOut() {
        QFETCH(QStringList, args);
        QTEST(without_toolkit_options(args), "kept");
    }

    // A file manager's "open with": the file loads as "load File" loads it and is the one the next
    // start loads; a missing file is reported and changes nothing.
    void fileArgumentLoadsAsLoadFile() {
        testing::temp_dir dir;
        testing::fake_platform plat;
        plat.data_folder = plat.docs_folder = dir.str();
        // A file holding one newline is written so that tavixconfig.ini exists when initconfig is
        // called with that name.
        std::ofstream(dir.path() / "tavixconfig.ini").put('\n');
        config::initconfig(plat, "tavixconfig");
        main_window model(plat);
        model.open();
        const auto title_before = model.window.title();

        // A path that does not exist: one message naming the file, while the title and the
        // last-file setting stay as they were.
        open_file_argument(model, plat, QString::fromStdString((dir.path() / "gone.qzt").string()));
        QCOMPARE(plat.messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(plat.messages[0]).contains(QStringLiteral("gone.qzt")));
        QCOMPARE(model.window.title(), title_before);
        QCOMPARE(qzsr::getlastqztfile(), std::string());

        const QString path = QStringLiteral(ORVEL_TEST_DATA "/orvelctl_small.qzt");
        open_file_argument(model, plat, path);
        // Loading the sample adds no message, so the count is still the one from the missing file.
        QCOMPARE(plat.messages.size(), std::size_t(1));
        QVERIFY(
            QString::fromStdString(model.window.title()).startsWith(QStringLiteral("orvelctl_small.qzt[*]")));
        // The last file is stored as an absolute path, whatever form the argument had.
        QCOMPARE(qzsr::getlastqztfile(), QFileInfo(path).absoluteFilePath().toStdString());
        // Cell (0, 0) of page 0 reading "Left" shows the file's contents reached the model.
        QCOMPARE(model.zorlb(0).cell(0, 0), std::string("Left"));
    }

    void helpNamesEveryOption() {
        const auto o = parse_editor_options({QStringLiteral("orvel-editor"), QStringLiteral("--help")});
        QVERIFY(o.help && !o.error);
        // Each option must appear with its placeholder, and each default value must be named.
        for (const char* s : {"orvel-editor", "--target <ADDR>", "255.255.255.255", "--port <N>", "10004",
                              "--local-port <N>", "10008"})
            QVERIFY2(o.help_text.contains(QString::fromLatin1(s)), s);
    }
};

QTEST_GUILESS_MAIN(editor_options_test)
#include "editor_options_test.moc"
