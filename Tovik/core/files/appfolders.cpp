#include "core/files/appfolders.h"

#include "core/logcategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <map>
#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AppFiles {

#ifdef Q_OS_LINUX
namespace {

bool isTextName(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// A folder named by `raw`, an absolute path whose bytes are not all UTF-8, as a path a QString
// holds: QString cannot keep such bytes (QFile::decodeName replaces them), and a path made from
// it would name another folder. A descriptor is kept open on the folder up to the last such
// name (made, private, when missing) and the path goes through it, /proc/self/fd/<n>/<rest>.
// Each folder is opened once. None when /proc cannot be used.
std::optional<QString> folderByBytes(const QByteArray &raw)
{
    static std::mutex mutex;
    static std::map<QByteArray, QString> opened;
    std::lock_guard lock(mutex);
    if (const auto it = opened.find(raw); it != opened.end())
        return it->second;

    const QList<QByteArray> names = raw.split('/');
    qsizetype last = names.size() - 1;
    while (last > 0 && isTextName(names.at(last)))
        --last;
    QByteArray head;
    for (qsizetype i = 1; i <= last; ++i) {
        head += '/' + names.at(i);
        if (!names.at(i).isEmpty() && ::mkdir(head.constData(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
    }
    const int fd = ::open(head.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QString folder = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (!QFileInfo(folder).isDir()) {
        ::close(fd);
        return std::nullopt;
    }
    for (qsizetype i = last + 1; i < names.size(); ++i) {
        if (!names.at(i).isEmpty())
            folder += QLatin1Char('/') + QFile::decodeName(names.at(i));
    }
    opened.emplace(raw, folder);
    return folder;
}

} // namespace
#endif

QString applicationSupportFolder()
{
#ifdef Q_OS_LINUX
    // QStandardPaths decodes $XDG_DATA_HOME and $HOME as UTF-8 and loses the bytes that are
    // not: the folder it names is another one, which it would create. Such a folder is
    // reached through its bytes instead; every other one is what QStandardPaths answers.
    QByteArray raw = qgetenv("XDG_DATA_HOME");
    if (raw.isEmpty() && !qgetenv("HOME").isEmpty())
        raw = qgetenv("HOME") + "/.local/share";
    if (raw.startsWith('/') && !isTextName(raw)) {
        if (const std::optional<QString> folder = folderByBytes(raw))
            return *folder;
        qCWarning(tovikFiles, "the data folder's name is not UTF-8 and the folder cannot be reached by it: "
                              "using %s", qUtf8Printable(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    }
#endif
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
#ifdef Q_OS_LINUX
    // As for the data folder: a name that is not UTF-8 must not become another folder. Without
    // a way to reach it, nothing is remembered.
    if (!isTextName(raw))
        return folderByBytes(raw).value_or(QString());
#endif
    return QFile::decodeName(raw);
}

} // namespace AppFiles
