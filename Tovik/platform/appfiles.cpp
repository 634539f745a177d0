#include "appfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Whether the file's data reached the disk; file systems that cannot sync count as success.
bool syncToDisk(int fd)
{
#ifdef Q_OS_UNIX
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
#else
    Q_UNUSED(fd);
    return true;
#endif
}

} // namespace

namespace AppFiles {

QString applicationSupportFolder()
{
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
    return {};
}

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

bool writeFileAtomically(const QString &path, const QByteArray &contents)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers what is written and commit() renames into place even when flushing
    // that buffer failed (a full disk): the file would be replaced by a truncated one. So the
    // data is flushed and synced here, and any failure cancels the write.
    if (file.write(contents) != contents.size() || !file.flush() || !syncToDisk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit(); // renames into place
}

void removeStaleTempFiles(const QString &path)
{
    // A write killed between linking its temporary file into the folder and renaming it over
    // the file (or on a file system without unnamed temporary files, any time during the write)
    // leaves "<name>.XXXXXX". Only files of exactly that shape nobody has touched for a while
    // are ours to remove: a fresh one may belong to a write still under way.
    const QFileInfo info(path);
    const QRegularExpression tempName(QStringLiteral("^") + QRegularExpression::escape(info.fileName())
                                      + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList entries = info.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (tempName.match(entry.fileName()).hasMatch()
            && entry.lastModified().toUTC().secsTo(now) > kStaleTempSeconds)
            QFile::remove(entry.filePath());
    }
}

} // namespace AppFiles
