#include "core/files/setaside.h"

#include "core/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

enum class Kept { Done, NameTaken, SourceGone, Failed };

#ifdef Q_OS_UNIX
Kept outcomeOf(int result)
{
    if (result == 0)
        return Kept::Done;
    if (errno == EEXIST)
        return Kept::NameTaken;
    if (errno == ENOENT)
        return Kept::SourceGone;
    return Kept::Failed;
}

// Moves whatever is at `from` to `to`, which must not exist.
Kept renameTo(const QByteArray &from, const QByteArray &to)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Kept::Done;
    if (errno != EINVAL && errno != ENOSYS)
        return outcomeOf(-1);
#endif
    // A file system without a rename that refuses to replace: a new name, then the old one
    // goes. Not a copy, which another writer could change halfway; folders cannot be linked,
    // and stay where they are.
    const Kept linked = outcomeOf(::link(from.constData(), to.constData()));
    if (linked == Kept::Done)
        return ::unlink(from.constData()) == 0 ? Kept::Done : Kept::Failed;
    return linked;
}

// A second name for the file (for a symbolic link, for the file it points to).
Kept linkTo(const QByteArray &from, const QByteArray &to)
{
    return outcomeOf(::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW));
}

// A new file at `to` holding `contents`, created only where nothing is; synced before it
// counts as kept. A partial copy is removed.
Kept copyTo(const QByteArray &contents, const QByteArray &to)
{
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return outcomeOf(-1);
    bool ok = true;
    qsizetype done = 0;
    while (ok && done < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + done, std::size_t(contents.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(to.constData());
        return Kept::Failed;
    }
    return Kept::Done;
}
#endif

// Keeps what is at `path` under a free name of `kind` by `keep`, choosing a new name when
// another one took it meanwhile.
template <typename Keep>
std::optional<QString> keepUnder(const QString &path, const QString &kind, const char *why, Keep keep)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString target = SetAside::freeName(path, QDateTime::currentDateTime(), kind);
        switch (keep(target)) {
        case Kept::Done:
            qCWarning(tovikFiles, "%s %s: kept as %s", qUtf8Printable(QDir::toNativeSeparators(path)), why,
                      qUtf8Printable(QDir::toNativeSeparators(target)));
            return target;
        case Kept::SourceGone:
            return QString(); // removed meanwhile: nothing left to keep
        case Kept::NameTaken:
            continue;
        case Kept::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

namespace SetAside {

bool isPresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString freeName(const QString &path, const QDateTime &when, const QString &kind)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + kind + QLatin1Char('-')
                                             + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stem + QStringLiteral(".json");
    for (int n = 2; isPresent(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    return candidate;
}

std::optional<QString> moveAway(const QString &path)
{
    if (!isPresent(path))
        return QString(); // someone else removed it meanwhile
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(path);
    return keepUnder(path, QStringLiteral("unreadable"), "could not be read",
                     [&](const QString &target) { return renameTo(from, QFile::encodeName(target)); });
#else
    return keepUnder(path, QStringLiteral("unreadable"), "could not be read", [&](const QString &target) {
        if (QFile::rename(path, target))
            return Kept::Done;
        return QFileInfo::exists(target) ? Kept::NameTaken : Kept::Failed;
    });
#endif
}

std::optional<QString> keepConflict(const QString &path, const QByteArray &contents)
{
    if (!isPresent(path))
        return QString();
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(path);
    return keepUnder(path, QStringLiteral("conflict"), "was changed by another program", [&](const QString &target) {
        const QByteArray to = QFile::encodeName(target);
        const Kept linked = linkTo(from, to);
        // Another file system (a link into a synced folder) or one without hard links: the
        // version read is copied, and the link or the file stays where it is.
        return linked == Kept::Failed ? copyTo(contents, to) : linked;
    });
#else
    return keepUnder(path, QStringLiteral("conflict"), "was changed by another program", [&](const QString &target) {
        QFile copy(target);
        if (!copy.open(QIODevice::NewOnly))
            return copy.exists() ? Kept::NameTaken : Kept::Failed;
        const bool ok = copy.write(contents) == contents.size() && copy.flush();
        copy.close();
        if (!ok)
            copy.remove();
        return ok ? Kept::Done : Kept::Failed;
    });
#endif
}

} // namespace SetAside
