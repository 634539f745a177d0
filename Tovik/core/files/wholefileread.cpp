/*
 * Reads a small regular file into memory through one descriptor, which is opened, examined and
 * then read, so the checks hold for the very file the bytes come from. The size is tested twice,
 * before reading and after, because it can change in between.
 */
#include "core/files/wholefileread.h"

#include "core/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AppFiles {

namespace {

void warnNotRead(const QString &path, const char *why)
{
    qCWarning(tovikFiles, "not reading %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)), why);
}

// Whole multiples of 1 MiB are shown as such: 1048576 gives "1 MiB", 1500 gives "1500 bytes".
QByteArray sizeLimitText(qint64 maxBytes)
{
    return maxBytes % (qint64(1) << 20) == 0 ? QByteArray::number(maxBytes >> 20) + " MiB"
                                             : QByteArray::number(maxBytes) + " bytes";
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString &path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer; it is turned away
    // below before anything is read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a path that runs through something that is no folder, is an ordinary
        // answer and is not logged.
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
    // One read may return less than asked for, so it goes on until the end of the file or a full
    // buffer.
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
    // With a limit of 10 the buffer holds 11 bytes: a file of 10 stops at 10 and passes, a longer
    // one fills all 11 and is refused.
    if (filled > maxBytes) {
        warnNotRead(path, tooLarge.constData());
        return std::nullopt;
    }
    data.truncate(filled);
    // Gives back the unused room, or a file of a few bytes would keep the whole limit allocated.
    data.squeeze();
    return data;
}

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace AppFiles
