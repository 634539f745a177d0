#include "appfiles.h"

#include "logcategories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    QStringList looked;
    for (const QString &dir : candidates)
        looked.append(QDir::toNativeSeparators(QDir::cleanPath(dir)));
    qCWarning(tovikArt, "no artwork folder found (looked for %s): the owl cannot be shown",
              qUtf8Printable(looked.join(QStringLiteral(", "))));
    return {};
}

namespace {

void warnNotRead(const QString &path, const char *why)
{
    qCWarning(tovikFiles, "not reading %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)), why);
}

QByteArray sizeLimitText(qint64 maxBytes)
{
    return maxBytes % (qint64(1) << 20) == 0 ? QByteArray::number(maxBytes >> 20) + " MiB"
                                             : QByteArray::number(maxBytes) + " bytes";
}

} // namespace

#ifdef Q_OS_UNIX
std::optional<QByteArray> readWholeFile(const QString &path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is turned away
    // below before anything is read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            warnNotRead(path, std::strerror(errno));
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        warnNotRead(path, std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        warnNotRead(path, "it is not a regular file");
        return std::nullopt;
    }
    const QByteArray tooLarge = "it is larger than " + sizeLimitText(maxBytes);
    if (info.st_size > maxBytes) {
        warnNotRead(path, tooLarge.constData());
        return std::nullopt;
    }
    // The file may grow while it is read: one byte beyond the limit tells.
    QByteArray data(qsizetype(maxBytes) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < data.size()) {
        const ssize_t got = ::read(fd, data.data() + filled, std::size_t(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            warnNotRead(path, std::strerror(errno));
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes) {
        warnNotRead(path, tooLarge.constData());
        return std::nullopt;
    }
    data.truncate(filled);
    data.squeeze();
    return data;
}
#else
std::optional<QByteArray> readWholeFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile()) {
        warnNotRead(path, "it is not a regular file");
        return std::nullopt;
    }
    const QByteArray tooLarge = "it is larger than " + sizeLimitText(maxBytes);
    if (info.size() > maxBytes) {
        warnNotRead(path, tooLarge.constData());
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warnNotRead(path, qPrintable(file.errorString()));
        return std::nullopt;
    }
    QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        warnNotRead(path, qPrintable(file.errorString()));
        return std::nullopt;
    }
    if (data.size() > maxBytes) {
        warnNotRead(path, tooLarge.constData());
        return std::nullopt;
    }
    return data;
}
#endif

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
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
