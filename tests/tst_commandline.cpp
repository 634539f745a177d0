#include "behaviour/commandline.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("want");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << A::Run;
        QTest::newRow("--help") << QStringList{"--help"} << A::ShowHelp;
        QTest::newRow("-h") << QStringList{"-h"} << A::ShowHelp;
        QTest::newRow("--version") << QStringList{"--version"} << A::ShowVersion;
        QTest::newRow("-v") << QStringList{"-v"} << A::ShowVersion;
        QTest::newRow("help wins over autostart") << QStringList{"--autostart", "on", "--help"} << A::ShowHelp;
        // One of the two would be left undone without a word.
        QTest::newRow("version with autostart on") << QStringList{"--autostart", "on", "--version"} << A::Fail;
        QTest::newRow("version with autostart off") << QStringList{"-v", "--autostart=off"} << A::Fail;
        QTest::newRow("version with a wrong autostart") << QStringList{"--version", "--autostart", "bogus"} << A::Fail;
        QTest::newRow("--autostart on") << QStringList{"--autostart", "on"} << A::AutostartOn;
        QTest::newRow("--autostart=off") << QStringList{"--autostart=off"} << A::AutostartOff;
        QTest::newRow("autostart value other than on/off") << QStringList{"--autostart", "yes"} << A::Fail;
        QTest::newRow("autostart without value") << QStringList{"--autostart"} << A::Fail;
        QTest::newRow("autostart twice") << QStringList{"--autostart", "on", "--autostart", "off"} << A::Fail;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << A::Fail;
        QTest::newRow("unknown single-dash option") << QStringList{"-x"} << A::Fail;
        QTest::newRow("stray argument") << QStringList{"owl"} << A::Fail;
        // The toolkit's own options pass through to it.
        QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << A::Run;
        QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"} << A::Run;
        QTest::newRow("-style and -reverse") << QStringList{"-style", "fusion", "-reverse"} << A::Run;
        QTest::newRow("-display with help") << QStringList{"-display", ":1", "--help"} << A::ShowHelp;
    }
    void parse()
    {
        QFETCH(QStringList, args);
        args.prepend(QStringLiteral("tovik"));
        const CommandLine line = CommandLine::parse(args);
        QTEST(line.action, "want");
        QCOMPARE(line.error.isEmpty(), line.action != CommandLine::Action::Fail);
    }

    void errorNamesTheCulprit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("culprit");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
        QTest::newRow("stray argument") << QStringList{"owl"} << "owl";
        QTest::newRow("autostart value") << QStringList{"--autostart", "sometimes"} << "sometimes";
    }
    void errorNamesTheCulprit()
    {
        QFETCH(QStringList, args);
        args.prepend(QStringLiteral("tovik"));
        QFETCH(QString, culprit);
        QVERIFY2(CommandLine::parse(args).error.contains(culprit), qPrintable(CommandLine::parse(args).error));
    }

    void helpListsTheOptionsButNotTheToolkits()
    {
        const QString help = CommandLine::helpText();
        for (const char *option : {"--help", "--version", "--autostart <on|off>"})
            QVERIFY2(help.contains(QLatin1String(option)), qPrintable(help));
        QVERIFY2(!help.contains(QLatin1String("platform")), qPrintable(help));
    }

    void versionIsTheProjectVersion()
    {
        QCOMPARE(CommandLine::versionText(), QStringLiteral("tovik " TOVIK_EXPECTED_VERSION "\n"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
