#include "core/files/appfolders.h"

#include "core/files/bytenamedfolder.h"
#include "core/logcategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace AppFiles {

QString dataFolder()
{
    // QStandardPaths decodes $XDG_DATA_HOME and $HOME as UTF-8 and loses the bytes that are
    // not: the folder it names is another one, which it would create. Such a folder is
    // reached through its bytes instead; every other one is what QStandardPaths answers.
    QByteArray raw = qgetenv("XDG_DATA_HOME");
    if (raw.isEmpty() && !qgetenv("HOME").isEmpty())
        raw = qgetenv("HOME") + "/.local/share";
    if (raw.startsWith('/') && needsByteAccess(raw)) {
        if (const std::optional<QString> folder = folderByBytes(raw))
            return *folder;
        qCWarning(tovikFiles, "the data folder's name is not UTF-8 and the folder cannot be reached by it: "
                              "using %s", qUtf8Printable(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString resourceFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    if (appDir.isEmpty())
        return {};
    const QString candidates[] = {
        appDir + QStringLiteral("/resources"),                        // build tree
        appDir + QStringLiteral("/../share/tovik/resources"),         // installed prefix
        appDir + QStringLiteral("/../Resources"),                     // macOS bundle
    };
    for (const QString &dir : candidates) {
        if (QFileInfo(dir).isDir())
            return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    }
    QStringList looked;
    for (const QString &dir : candidates)
        looked.append(QDir::toNativeSeparators(QDir::cleanPath(dir)));
    qCWarning(tovikArt, "no artwork folder found (looked for %s): the owl cannot be shown",
              qUtf8Printable(looked.join(QStringLiteral(", "))));
    return {};
}

QString stateFolder()
{
    QByteArray raw = qgetenv("XDG_STATE_HOME");
    if (!raw.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/') || home == "/")
            return {};
        raw = home + "/.local/state";
    }
    // As for the data folder: a name that is not UTF-8 must not become another folder. Without
    // a way to reach it, nothing is remembered.
    if (needsByteAccess(raw))
        return folderByBytes(raw).value_or(QString());
    return QFile::decodeName(raw);
}

} // namespace AppFiles
