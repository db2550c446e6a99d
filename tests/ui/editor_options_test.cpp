// The editor's command line: the link's target and ports over the defaults, and what is refused.
#include <QtTest>

#include "editor_options.h"

using namespace orvel;

class editor_options_test : public QObject {
    Q_OBJECT

private slots:
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("local_port");
        auto row = [](const char* name, std::initializer_list<const char*> words, bool ok,
                      const char* target = "255.255.255.255", int port = 10004, int local = 10008) {
            QStringList args;
            for (const char* w : words)
                args << QString::fromLatin1(w);
            QTest::newRow(name) << args << ok << QString::fromLatin1(target) << port << local;
        };
        // clang-format off
        row("defaults",        {},                                                         true);
        row("loopback",        {"--target", "127.0.0.1", "--port", "34572", "--local-port", "0"},
                                                                                           true, "127.0.0.1", 34572, 0);
        row("equals form",     {"--target=10.0.0.5", "--local-port=20000"},                true, "10.0.0.5", 10004, 20000);
        row("short address",   {"--target", "127.1"},                                      false);
        row("not an address",  {"--target", "unit.local"},                                 false);
        row("IPv6",            {"--target", "::1"},                                        false);
        row("port 0",          {"--port", "0"},                                            false);
        row("port too big",    {"--port", "65536"},                                        false);
        row("port not number", {"--port", "10004x"},                                       false);
        row("local negative",  {"--local-port", "-1"},                                     false);
        row("missing value",   {"--port"},                                                 false);
        row("unknown option",  {"--verbose"},                                              false);
        row("stray argument",  {"file.qzt"},                                               false);
        // clang-format on
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        link_settings base;
        base.access_code = "kept";
        const auto o = parse_editor_options(QStringList{QStringLiteral("orvel-editor")} + args, base);
        QCOMPARE(!o.error.has_value(), ok);
        if (!ok) {
            QVERIFY(!o.error->isEmpty());
            return;
        }
        QTEST(QString::fromStdString(o.link.target), "target");
        QTEST(int(o.link.port), "port");
        QTEST(int(o.link.local_port), "local_port");
        QCOMPARE(o.link.access_code, std::string("kept"));
    }

    void helpNamesEveryOption() {
        const auto o = parse_editor_options({QStringLiteral("orvel-editor"), QStringLiteral("--help")});
        QVERIFY(o.help && !o.error);
        for (const char* s : {"orvel-editor", "--target <ADDR>", "255.255.255.255", "--port <N>", "10004",
                              "--local-port <N>", "10008"})
            QVERIFY2(o.help_text.contains(QString::fromLatin1(s)), s);
    }
};

QTEST_GUILESS_MAIN(editor_options_test)
#include "editor_options_test.moc"
