#include "core/files/atomicwrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the file's data reached the disk; file systems that cannot sync count as success.
bool syncToDisk(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

namespace AppFiles {

namespace {

// What a temporary file of the writer is called: hidden, and marked as the program's own so
// that cleaning up can never take a file a user named (such as "settings.json.backup").
QString tempPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".tovik-save-");
}

constexpr int kTempSuffixLength = 6;

// Whether `name` is `prefix` and then a suffix of randomSuffix()'s shape. Compared by hand: a
// regular expression would load and compile its engine at every start for this alone.
bool isTempName(const QString &name, const QString &prefix)
{
    if (name.size() != prefix.size() + kTempSuffixLength || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// Private: a new file is 0600; Own: so is an existing one, which loses its group and other
// bits; Shared: the umask decides.
enum class Access { Private, Own, Shared };

} // namespace

QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

namespace {

// Creates `folder` and its missing parents; those made here are the owner's alone when the
// file is private. Existing folders are left as they are.
bool makeFolders(const QString &folder, Access audience)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !makeFolders(parent, audience))
        return false;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    if (::mkdir(native.constData(), audience == Access::Shared ? 0777 : 0700) == 0)
        return true;
    return errno == EEXIST && QFileInfo(folder).isDir(); // made by someone else meanwhile
}

QString randomSuffix()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(kTempSuffixLength, Qt::Uninitialized);
    for (QChar &c : suffix)
        c = QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))]);
    return suffix;
}

bool writeAll(int fd, const QByteArray &contents)
{
    qsizetype done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + done, std::size_t(contents.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Makes the rename itself last through a power cut; a folder that cannot be synced changes
// nothing, since the new file is in place either way.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    syncToDisk(fd);
    ::close(fd);
}

// The new contents go to a temporary file of the writer's own beside the target, created
// exclusively under a fresh random name (so concurrent writers never share one), synced, and
// renamed over the target in one step. Not QSaveFile: its temporary names ("<name>.XXXXXX")
// cannot be told from a user's own files when cleaning up after a killed write.
bool writeAtomically(const QString &path, const QByteArray &contents, Access audience)
{
    const QFileInfo target(finalTarget(path));
    const QString folder = target.absolutePath();
    if (!makeFolders(folder, audience))
        return false;
    const QByteArray native = QFile::encodeName(target.absoluteFilePath());
    struct stat existing {};
    const bool replacesFile = ::stat(native.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    // A file its owner made read-only is not replaced behind their back.
    if (replacesFile && ::access(native.constData(), W_OK) != 0)
        return false;

    const QString prefix = QDir(folder).filePath(tempPrefix(target.fileName()));
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = QFile::encodeName(prefix + randomSuffix());
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    audience == Access::Shared ? 0666 : 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // An existing file keeps its mode (less what others may do, for the program's own); a
    // new private one is 0600 whatever the umask.
    bool ok = true;
    if (replacesFile)
        ok = ::fchmod(fd, existing.st_mode & (audience == Access::Own ? 07700 : 07777)) == 0;
    else if (audience != Access::Shared)
        ok = ::fchmod(fd, 0600) == 0;
    ok = ok && writeAll(fd, contents) && syncToDisk(fd);
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.constData(), native.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &contents)
{
    return writeAtomically(path, contents, Access::Private);
}

bool writeOwnFileAtomically(const QString &path, const QByteArray &contents)
{
    return writeAtomically(path, contents, Access::Own);
}

bool writeSharedFileAtomically(const QString &path, const QByteArray &contents)
{
    return writeAtomically(path, contents, Access::Shared);
}

bool makeFolderFor(const QString &path)
{
    return makeFolders(QFileInfo(finalTarget(path)).absolutePath(), Access::Private);
}

void removeStaleTempFiles(const QString &path)
{
    // A write killed before its rename leaves its temporary file behind. Only names of exactly
    // the writer's shape that nobody has touched for a while are ours to remove: a fresh one
    // may belong to a write still under way.
    const QFileInfo info(finalTarget(path));
    const QString prefix = tempPrefix(info.fileName());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList entries = info.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (isTempName(entry.fileName(), prefix) && entry.lastModified().toUTC().secsTo(now) > kStaleTempSeconds)
            QFile::remove(entry.filePath());
    }
}

} // namespace AppFiles
