/*
 * Finds or makes folders that belong to the current user alone, working on open descriptors so
 * that the folder checked is also the one changed. ensure judges the parent, then makes, opens and
 * checks the entry inside it. inRuntimeFolder applies ensure first to a base and then to the named
 * folder within, going on to the next base when either is refused. ensure reports success as an
 * empty text, inRuntimeFolder as a non-empty path.
 */
#include "core/files/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace PrivateFolder {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads errno, so it must run before another call can change it. In ensure the Fd objects close
// only after the returned text is built, so their close cannot spoil the reason.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString userName()
{
    // The strings in `entry` point into this buffer, so it has to outlive the conversion below.
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    // Without an entry for the user the number stands in: user 1000 gets "runtime-1000".
    return QString::number(::geteuid());
}

} // namespace

QString ensure(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("'%1' is not an absolute path").arg(path);
    // Cleaning drops a trailing slash, which would otherwise leave an empty leaf: "/run/x/"
    // becomes "/run/x", leaf "x".
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    const QString leaf = info.fileName();
    if (leaf.isEmpty() || leaf == QLatin1String("..") || clean == QLatin1String("/"))
        return QStringLiteral("'%1' names no folder of its own").arg(path);

    // The parent may be reached through links (/tmp may be one); what matters is that no
    // one else can rename our entry in it: it is theirs to change only if they own it or
    // may write to it without the sticky bit.
    Fd parent{::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (parent.fd < 0)
        return QStringLiteral("%1: %2").arg(info.path(), errnoText());
    struct stat parentStat = {};
    if (::fstat(parent.fd, &parentStat) != 0)
        return QStringLiteral("%1: %2").arg(info.path(), errnoText());
    // A root-owned parent of mode 1777 passes thanks to the sticky bit, and the same folder at
    // 0777 does not. A parent owned by another ordinary user is refused whatever its mode.
    const bool othersMayRename = (parentStat.st_uid != ::geteuid() && parentStat.st_uid != 0)
                                 || ((parentStat.st_mode & (S_IWGRP | S_IWOTH)) && !(parentStat.st_mode & S_ISVTX));
    if (othersMayRename)
        return QStringLiteral("%1 can be changed by other users").arg(info.path());

    const QByteArray name = QFile::encodeName(leaf);
    // An entry that already exists is no failure here; the open and the checks below decide
    // whether it will do.
    if (::mkdirat(parent.fd, name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QStringLiteral("%1: %2").arg(clean, errnoText());
    Fd folder{::openat(parent.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (folder.fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("%1 is not a folder but a link or a file").arg(clean);
        return QStringLiteral("%1: %2").arg(clean, errnoText());
    }
    struct stat folderStat = {};
    if (::fstat(folder.fd, &folderStat) != 0)
        return QStringLiteral("%1: %2").arg(clean, errnoText());
    if (folderStat.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(clean);
    // Ours, so ours to close: on the descriptor, which cannot have been swapped since.
    if ((folderStat.st_mode & (S_IRWXG | S_IRWXO)) && ::fchmod(folder.fd, S_IRWXU) != 0)
        return QStringLiteral("%1: %2").arg(clean, errnoText());
    return QString();
}

QString inRuntimeFolder(const QString &name, QString *problem)
{
    QStringList problems;
    QStringList bases;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (xdg.isEmpty())
        problems << QStringLiteral("XDG_RUNTIME_DIR is not set");
    else
        bases << xdg;
    bases << QDir(QDir::tempPath()).filePath(QStringLiteral("runtime-") + userName());
    for (const QString &base : bases) {
        QString why = ensure(base);
        if (why.isEmpty()) {
            const QString folder = QDir(QDir::cleanPath(base)).filePath(name);
            // The base has just passed, so it is ours and closed to others, which is what the
            // parent check in this second call asks for.
            why = ensure(folder);
            if (why.isEmpty())
                return folder;
        }
        problems << why;
    }
    // Written only on failure, with the reason for each base in the order tried.
    if (problem)
        *problem = problems.join(QStringLiteral("; "));
    return QString();
}

} // namespace PrivateFolder
