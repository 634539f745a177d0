/*
 * Checks how the program's arguments become an action, a request to the owl or an error, and how
 * requests travel as lines of bytes. CommandLine::parse() takes the whole argument list and
 * returns these together: a request counts when the action is Run, an error text when it is Fail.
 * StartRequests::line() and fromLine() are checked as a pair, since what one writes the other must
 * read back. The help and version texts are compared directly. No state is kept between tests.
 */
#include "core/session/commandline.h"

#include <QTest>

// The test tables store their cells by meta type, so the types used as columns are declared here.
// The optional is a type of its own and needs its own line.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(StartRequest)
Q_DECLARE_METATYPE(std::optional<StartRequest>)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("want");
        using A = CommandLine::Action;
        // An empty list stands for a start without arguments, because the program name is added
        // later by the test itself.
        QTest::newRow("nothing") << QStringList{} << A::Run;
        QTest::newRow("--help") << QStringList{"--help"} << A::ShowHelp;
        QTest::newRow("-h") << QStringList{"-h"} << A::ShowHelp;
        QTest::newRow("--version") << QStringList{"--version"} << A::ShowVersion;
        QTest::newRow("-v") << QStringList{"-v"} << A::ShowVersion;
        // Help is the exception among the combinations: it is shown and the autostart change is
        // not made, whereas version together with autostart is refused.
        QTest::newRow("help wins over autostart") << QStringList{"--autostart", "on", "--help"} << A::ShowHelp;
        // One of the two would be left undone without a word.
        QTest::newRow("version with autostart on") << QStringList{"--autostart", "on", "--version"} << A::Fail;
        QTest::newRow("version with autostart off") << QStringList{"-v", "--autostart=off"} << A::Fail;
        QTest::newRow("version with a wrong autostart") << QStringList{"--version", "--autostart", "bogus"} << A::Fail;
        QTest::newRow("--autostart on") << QStringList{"--autostart", "on"} << A::AutostartOn;
        QTest::newRow("--autostart=off") << QStringList{"--autostart=off"} << A::AutostartOff;
        QTest::newRow("autostart value other than on/off") << QStringList{"--autostart", "yes"} << A::Fail;
        QTest::newRow("autostart without value") << QStringList{"--autostart"} << A::Fail;
        // Neither the first nor the last value wins; giving the option twice is an error even
        // though each value is valid.
        QTest::newRow("autostart twice") << QStringList{"--autostart", "on", "--autostart", "off"} << A::Fail;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << A::Fail;
        QTest::newRow("unknown single-dash option") << QStringList{"-x"} << A::Fail;
        QTest::newRow("stray argument") << QStringList{"owl"} << A::Fail;
        // The toolkit's own options pass through to it.
        QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << A::Run;
        QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"} << A::Run;
        QTest::newRow("-style and -reverse") << QStringList{"-style", "fusion", "-reverse"} << A::Run;
        // The value ":1" belongs to -display and must not be taken for a stray argument, which
        // would make the line fail.
        QTest::newRow("-display with help") << QStringList{"-display", ":1", "--help"} << A::ShowHelp;
    }
    void parse()
    {
        QFETCH(QStringList, args);
        // The list has to begin with the program name, as argv does; without it the first real
        // argument would stand in that place.
        args.prepend(QStringLiteral("tovik"));
        const CommandLine line = CommandLine::parse(args);
        QTEST(line.action, "want");
        // Checks both directions: a refused line must say why, and an accepted one must leave the
        // error empty.
        QCOMPARE(line.error.isEmpty(), line.action != CommandLine::Action::Fail);
    }

    void errorNamesTheCulprit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("culprit");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
        QTest::newRow("stray argument") << QStringList{"owl"} << "owl";
        QTest::newRow("autostart value") << QStringList{"--autostart", "sometimes"} << "sometimes";
        QTest::newRow("panel name") << QStringList{"--open", "journal"} << "journal";
        // The message names --open first although --hide comes first in the arguments.
        QTest::newRow("options together") << QStringList{"--hide", "--open", "notes"} << "--open and --hide";
        // In the program's own words, not the parser's.
        QTest::newRow("unknown long option") << QStringList{"--bogus=1"} << "Unknown option '--bogus'.";
        // The culprit only has to occur in the error, so a row may hold one word or, as here, a
        // full sentence that pins the wording.
        QTest::newRow("unknown single-dash option") << QStringList{"-x"} << "Unknown option '-x'.";
        // The two options also exclude each other, but the missing value is what gets reported.
        QTest::newRow("open without a value")
            << QStringList{"--hide", "--open"} << "--open needs a value: settings|notes|showcase.";
        // The option is named as it was typed, here with a single dash.
        QTest::newRow("autostart without a value, one dash")
            << QStringList{"-autostart"} << "-autostart needs a value: on|off.";
    }
    void errorNamesTheCulprit()
    {
        QFETCH(QStringList, args);
        args.prepend(QStringLiteral("tovik"));
        QFETCH(QString, culprit);
        // The full error text is printed on failure, since the missing culprit alone would not
        // show what was said instead.
        QVERIFY2(CommandLine::parse(args).error.contains(culprit), qPrintable(CommandLine::parse(args).error));
    }

    // What the owl is asked to do; none where the line is refused.
    void requests_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<std::optional<StartRequest>>("want");
        // A start without options asks for the same thing as --show.
        QTest::newRow("plain start") << QStringList{} << std::optional(StartRequest::Show);
        QTest::newRow("--show") << QStringList{"--show"} << std::optional(StartRequest::Show);
        QTest::newRow("--hide") << QStringList{"--hide"} << std::optional(StartRequest::Hide);
        QTest::newRow("--open settings") << QStringList{"--open", "settings"} << std::optional(StartRequest::OpenSettings);
        QTest::newRow("--open=notes") << QStringList{"--open=notes"} << std::optional(StartRequest::OpenNotes);
        QTest::newRow("--open showcase") << QStringList{"--open", "showcase"} << std::optional(StartRequest::OpenShowcase);
        QTest::newRow("with a toolkit option") << QStringList{"-platform", "xcb", "--open", "notes"}
                                               << std::optional(StartRequest::OpenNotes);
        // An empty optional marks a line that must be refused; the test then expects Fail.
        const std::optional<StartRequest> refused;
        QTest::newRow("unknown panel") << QStringList{"--open", "journal"} << refused;
        // Panel names are matched exactly, so "Notes" is not read as "notes".
        QTest::newRow("panel in capitals") << QStringList{"--open", "Notes"} << refused;
        // A value is present here but empty, unlike the row below where it is missing altogether;
        // both are refused.
        QTest::newRow("empty panel") << QStringList{"--open="} << refused;
        QTest::newRow("no panel") << QStringList{"--open"} << refused;
        // A second --open does not replace the first; the line is refused.
        QTest::newRow("two panels") << QStringList{"--open", "notes", "--open", "settings"} << refused;
        QTest::newRow("hide and show") << QStringList{"--hide", "--show"} << refused;
        QTest::newRow("open and hide") << QStringList{"--open", "notes", "--hide"} << refused;
        QTest::newRow("open and autostart") << QStringList{"--open", "notes", "--autostart", "on"} << refused;
        QTest::newRow("version and show") << QStringList{"--version", "--show"} << refused;
        QTest::newRow("panel as a stray argument") << QStringList{"--hide", "notes"} << refused;
    }
    void requests()
    {
        QFETCH(QStringList, args);
        QFETCH(std::optional<StartRequest>, want);
        args.prepend(QStringLiteral("tovik"));
        const CommandLine line = CommandLine::parse(args);
        // In a refused row only the action is compared, as the request has no meaning there.
        // Returning here also keeps the empty optional from being dereferenced below.
        if (!want) {
            QCOMPARE(line.action, CommandLine::Action::Fail);
            return;
        }
        QCOMPARE(line.action, CommandLine::Action::Run);
        QCOMPARE(line.request, *want);
    }

    // The channel's lines: each request survives the trip, and nothing else reads as one.
    void requestLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<StartRequest>>("want");
        // Each request is turned into its line here and read back by the test, so a change to the
        // wording on one side only would fail. The rows are named by the request's number.
        for (StartRequest request : {StartRequest::Show, StartRequest::Hide, StartRequest::OpenSettings,
                                     StartRequest::OpenNotes, StartRequest::OpenShowcase})
            QTest::addRow("request %d", int(request)) << StartRequests::line(request) << std::optional(request);
        const std::optional<StartRequest> none;
        QTest::newRow("empty") << QByteArray() << none;
        // From here on come near misses. Reading must not trim line ends or spaces, ignore case or
        // accept a line that merely begins like a known one.
        QTest::newRow("carriage return") << QByteArray("activate\r") << none;
        QTest::newRow("capitals") << QByteArray("HIDE") << none;
        QTest::newRow("open alone") << QByteArray("open") << none;
        QTest::newRow("trailing space") << QByteArray("open notes ") << none;
        QTest::newRow("a path") << QByteArray("open ../../etc/passwd") << none;
        // The length is given because the text would otherwise end at the zero byte and leave
        // plain "hide". The six bytes are the four letters, the zero and the x.
        QTest::newRow("nul inside") << QByteArray("hide\0x", 6) << none;
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01", 4) << none;
    }
    void requestLines()
    {
        QFETCH(QByteArray, line);
        QTEST(StartRequests::fromLine(line), "want");
    }

    void helpListsTheOptionsButNotTheToolkits()
    {
        const QString help = CommandLine::helpText();
        for (const char *option : {"--help", "--version", "--autostart <on|off>", "--open <settings|notes|showcase>", "--hide", "--show"})
            QVERIFY2(help.contains(QLatin1String(option)), qPrintable(help));
        // parse() accepts -platform and passes it on, but the help text must not offer it as one
        // of the program's own options.
        QVERIFY2(!help.contains(QLatin1String("platform")), qPrintable(help));
    }

    void versionIsTheProjectVersion()
    {
        // TOVIK_EXPECTED_VERSION must be defined by the build as a quoted string, because the
        // compiler joins it with the literals on either side. The line break at the end is part of
        // the expected text.
        QCOMPARE(CommandLine::versionText(), QStringLiteral("tovik " TOVIK_EXPECTED_VERSION "\n"));
    }
};

// Parsing needs no window system, so these tests run with a core application and also work where
// there is no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
