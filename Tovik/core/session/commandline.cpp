/*
 * Turns the program's arguments into a CommandLine that carries an action, a start request or an
 * error text; the caller acts on it, as nothing is printed or started here. parse() and helpText()
 * each build a fresh parser through setUp(), so both know the same options. parse() lets that
 * parser split the arguments and has refusal() word what it rejects. It then turns away stray
 * words and options that exclude each other before it reads an option's value.
 */
#include "core/session/commandline.h"

#include "tovikconfig.h"

#include <QCommandLineParser>

namespace {

// Options of the toolkit (QGuiApplication, QApplication and its X11 platform) that take a
// value; they are read by the toolkit, not here, and kept out of the help.
const char *const kToolkitValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "name", "title", "qmljsdebugger",
};
const char *const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// setUp() registers these objects and parse() asks the parser about them again. Where an option
// has two names the long one stays last, because parse() builds its messages from
// names().constLast(): -v is reported as --version.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            CommandLine::tr("Shows this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               CommandLine::tr("Shows the version and exits.")};
    QCommandLineOption autostart{QStringLiteral("autostart"),
                                 CommandLine::tr("Starts Tovik when you log in (on) or no longer (off), then exits."),
                                 QStringLiteral("on|off")};
    QCommandLineOption open{QStringLiteral("open"),
                            CommandLine::tr("Opens a panel of the running owl (starting one if none runs)."),
                            QStringLiteral("settings|notes|showcase")};
    QCommandLineOption hide{QStringLiteral("hide"), CommandLine::tr("Puts the running owl away until --show.")};
    QCommandLineOption show{
        QStringLiteral("show"),
        CommandLine::tr("Brings the owl back (starting one if none runs); the same as a plain start.")};
};

void setUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        CommandLine::tr("A small owl that keeps you company on your desktop.\n"
                        "Right-click the owl for its menu; Quit there ends Tovik."));
    // Single-dash words are the toolkit's style (-platform xcb), so they are read as long options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.autostart);
    parser.addOption(options.open);
    parser.addOption(options.hide);
    parser.addOption(options.show);
    for (const char *name : kToolkitValueOptions) {
        // Registered so that parse() does not refuse them as unknown. The value name makes the
        // parser take the next word as the value; without it, xcb in "-platform xcb" would be a
        // stray word and an error.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The argument that names the option `name` (as the parser reports it, without dashes).
QString argumentNaming(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        // For -foo=3 this leaves -foo, and without dashes foo, so the message quotes -foo as it
        // was typed.
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return QStringLiteral("--") + name;
}

// What the parser refused, in the program's own words where it can tell what it was (so
// that its quotes and language match the program's other messages), else in the parser's.
QString refusal(const QCommandLineParser &parser, const QStringList &arguments, const Options &options)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        return CommandLine::tr("Unknown option '%1'.")
            .arg(argumentNaming(arguments, parser.unknownOptionNames().constFirst()));
    }
    // The parser takes whatever word follows as the value, even one with dashes, so a value is
    // missing only when the option comes last: in "--open --hide", --hide is the value of --open.
    // The size check keeps the program's own name from being taken for an option.
    const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
    for (const QCommandLineOption *option : {&options.open, &options.autostart}) {
        for (const QString &name : option->names()) {
            if (last == QStringLiteral("--") + name || last == QStringLiteral("-") + name)
                return CommandLine::tr("%1 needs a value: %2.", "%1 is an option, %2 its values, such as on|off")
                    .arg(last, option->valueName());
        }
    }
    // Left for the parser's words are cases such as --hide=1 or a toolkit option that ends the
    // line without its value.
    return parser.errorText();
}

CommandLine failure(const QString &error)
{
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.error = error;
    return line;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    // Unlike process(), parse() neither prints nor exits on an error, so the failure can be
    // returned.
    if (!parser.parse(arguments))
        return failure(refusal(parser, arguments, options));
    if (!parser.positionalArguments().isEmpty())
        return failure(tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));

    CommandLine line;
    // One of several would be left undone without a word.
    const QList<const QCommandLineOption *> exclusive{&options.version, &options.autostart, &options.open, &options.hide,
                                                      &options.show};
    QStringList given;
    // isSet() does not count, so --open given twice adds one entry here, and the branches that
    // read a value check for repeats themselves. The names follow the order of the list above, not
    // that of the arguments: "--hide -v" is reported as --version and --hide.
    for (const QCommandLineOption *option : exclusive) {
        if (parser.isSet(*option))
            given.append(QStringLiteral("--") + option->names().constLast());
    }
    // Help wins over the exclusive options only; an unknown option or a stray word has already
    // failed above, so "--help --foo" is an error.
    if (parser.isSet(options.help)) {
        line.action = Action::ShowHelp; // whatever else is asked: the help says how to ask
    } else if (given.size() > 1) {
        return failure(tr("%1 cannot be given together.", "%1 lists options, such as --hide and --show")
                           .arg(given.join(tr(" and ", "between two options"))));
    } else if (parser.isSet(options.open)) {
        const QStringList values = parser.values(options.open);
        if (values.size() > 1)
            return failure(tr("--open is given more than once."));
        // constFirst() has an element to return: the option is set, and parse() would have failed
        // had its value been missing.
        const std::optional<StartRequest> request = StartRequests::fromPanelName(values.constFirst());
        if (!request)
            return failure(
                tr("--open takes settings, notes or showcase, not '%1'.", "the option's values stay in English")
                    .arg(values.constFirst()));
        line.request = *request;
    } else if (parser.isSet(options.hide)) {
        line.request = StartRequest::Hide;
    } else if (parser.isSet(options.version)) {
        line.action = Action::ShowVersion;
    } else if (parser.isSet(options.autostart)) {
        const QStringList values = parser.values(options.autostart);
        if (values.size() > 1)
            return failure(tr("--autostart is given more than once."));
        // The comparison is exact, so ON or an empty value ends in the error below.
        if (values.constFirst() == QLatin1String("on"))
            line.action = Action::AutostartOn;
        else if (values.constFirst() == QLatin1String("off"))
            line.action = Action::AutostartOff;
        else
            return failure(tr("--autostart takes on or off, not '%1'.", "the option's values stay in English")
                               .arg(values.constFirst()));
    }
    // --show has no branch of its own: like a start without options, it returns the line just as
    // it was constructed.
    return line;
}

QString CommandLine::helpText()
{
    QCommandLineParser parser;
    const Options options;
    setUp(parser, options);
    // No parse() is needed first, since the options and the description come from setUp().
    return parser.helpText();
}

QString CommandLine::versionText()
{
    // TOVIK_VERSION has to be a string literal, because QStringLiteral builds its data at compile
    // time. The text brings its own line end.
    return QStringLiteral("tovik %1\n").arg(QStringLiteral(TOVIK_VERSION));
}
