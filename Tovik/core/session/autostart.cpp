#include "core/session/autostart.h"

#include "core/files/appfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Autostart {

namespace {

// Characters that make an Exec argument need double quotes.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

bool needsQuotes(const QString &argument)
{
    if (argument.isEmpty())
        return true;
    for (QChar c : argument) {
        if (kReserved.contains(c))
            return true;
    }
    return false;
}

// One Exec argument: as it is when nothing in it is reserved, otherwise in double quotes
// with ", `, $ and \ escaped by a backslash.
QString quotedArgument(const QString &argument)
{
    if (!needsQuotes(argument))
        return argument;
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

QString folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

QString entryPath(const QString &folder, const QString &appId)
{
    return QDir(folder).filePath(appId + QStringLiteral(".desktop"));
}

QString execValue(const QString &program)
{
    // GLib looks for the program named first in Exec before undoing %%, so a path with a
    // % in it would never be found and the entry would be skipped: such a path goes to
    // the shell as an argument instead, where %% is undone before it is used.
    const QStringList arguments = program.contains(QLatin1Char('%'))
                                      ? QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                    QStringLiteral("exec \"$0\""), program}
                                      : QStringList{program};
    // First the Exec quoting of each argument...
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted << quotedArgument(argument);
    QString line = quoted.join(QLatin1Char(' '));
    line.replace(QLatin1Char('%'), QStringLiteral("%%")); // % starts a field code
    // ...then the escapes of every string value in a desktop entry.
    QString value;
    for (QChar c : line) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

namespace {

// A string value of a desktop entry: the escapes every such value takes, and nothing else.
QString stringValue(const QString &text)
{
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        // A leading space would be taken for the space around '='.
        case ' ': value += i == 0 ? QStringLiteral("\\s") : QStringLiteral(" "); break;
        default: value += text.at(i);
        }
    }
    return value;
}

} // namespace

QString entryText(const QString &program, const QString &appId)
{
    // TryExec: a login after Tovik was removed skips the entry instead of failing on it. The
    // last two keys ask the sessions that read them (KDE, LXQt) to start it once the panel
    // with the tray is there.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tovik\n"
                          "Comment=A small owl that keeps you company on your desktop\n"
                          "TryExec=%1\n"
                          "Exec=%2\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n"
                          "X-KDE-autostart-after=panel\n"
                          "X-LXQt-Need-Tray=true\n")
        .arg(stringValue(program), execValue(program), appId);
}

bool enable(const QString &path, const QString &program, const QString &appId)
{
    // Session managers read the entry; it holds nothing private.
    return AppFiles::writeSharedFileAtomically(path, entryText(program, appId).toUtf8());
}

bool disable(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace Autostart
