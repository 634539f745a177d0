/*
 * Builds, writes and removes the desktop entry that starts the program at login. The path that
 * enable() and disable() take is the one folder() and entryPath() put together. No state is kept
 * between calls, so the file on disk is the only record of the setting.
 */
#include "autostart.h"

#include "appfiles.h"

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
    // An empty argument written bare would vanish from the command line.
    if (argument.isEmpty())
        return true;
    for (QChar c : argument) {
        if (kReserved.contains(c))
            return true;
    }
    return false;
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

// The order of the two passes matters, because the second must also escape the backslashes the
// first one adds: /a $b is quoted to "/a \$b" and then stored as "/a \\$b".
QString execValue(const QString &program)
{
    // First the Exec quoting of one argument...
    QString argument;
    if (needsQuotes(program)) {
        argument = QStringLiteral("\"");
        for (QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                argument += QLatin1Char('\\');
            argument += c;
        }
        argument += QLatin1Char('"');
    } else {
        argument = program;
    }
    argument.replace(QLatin1Char('%'), QStringLiteral("%%")); // % starts a field code
    // ...then the escapes of every string value in a desktop entry.
    QString value;
    for (QChar c : argument) {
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

QString entryText(const QString &program, const QString &appId)
{
    // One arg() call fills both places at once. Chained calls would search the inserted path
    // again, so a %2 inside it would be replaced by the icon name.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tovik\n"
                          "Comment=A small owl that keeps you company on your desktop\n"
                          "Exec=%1\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execValue(program), appId);
}

bool enable(const QString &path, const QString &program, const QString &appId)
{
    // Session managers read the entry; it holds nothing private.
    return AppFiles::writeSharedFileAtomically(path, entryText(program, appId).toUtf8());
}

// An entry already absent counts as disabled; false means an existing one could not be removed.
bool disable(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace Autostart
