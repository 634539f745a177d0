#include "core/files/filelock.h"

#include "core/files/appfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString FileLock::lockPathFor(const QString &path)
{
    const QFileInfo target(AppFiles::finalTarget(path));
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".tovik-lock"));
}

#ifdef Q_OS_UNIX
FileLock::FileLock(const QString &path, int waitMs)
{
    const QByteArray native = QFile::encodeName(lockPathFor(path));
    // Never follows a link planted under the name, never waits for a pipe's writer, and is
    // not inherited by programs the owl starts (a browser would hold the lock for its life).
    m_fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info {};
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0)
        return;
    // Polled rather than blocking: a blocking flock on a network file system whose server went
    // away may never return, and the wait must end.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Held;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break; // a file system without locks
        if (Clock::now() >= deadline) {
            m_state = State::Busy;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(m_fd);
    m_fd = -1;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
}
#else
FileLock::FileLock(const QString &, int)
{
}

FileLock::~FileLock() = default;
#endif
