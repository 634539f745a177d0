#pragma once

#include "core/session/startrequest.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the command line asks for. Worked out before any display is opened, so that
// --help, --version and --autostart work without one; its texts are in the user's language
// once an application has installed the translations.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Action { Run, ShowHelp, ShowVersion, AutostartOn, AutostartOff, Fail };

    Action action = Action::Run;
    /// Why the line was refused, when the action is Fail.
    QString error;
    /// What the owl is asked to do, when the action is Run: shown, hidden or a panel opened.
    StartRequest request = StartRequest::Show;

    /// Reads the program's arguments (the first one names the program). The toolkit's own
    /// options, such as -platform, are accepted and left for the toolkit.
    static CommandLine parse(const QStringList &arguments);
    /// The usage and the options, as --help prints them.
    static QString helpText();
    /// The name and version, as --version prints them.
    static QString versionText();
};
