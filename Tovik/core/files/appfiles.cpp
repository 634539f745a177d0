#include "core/files/appfiles.h"

#include "core/logcategories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <map>
#include <mutex>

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

namespace {

// What a temporary file of the writer is called: hidden, and marked as the program's own so
// that cleaning up can never take a file a user named (such as "settings.json.backup").
QString tempPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".tovik-save-");
}

constexpr int kTempSuffixLength = 6;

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

#ifdef Q_OS_UNIX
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
#else
namespace {

// Elsewhere QSaveFile does the work; its temporary files are not cleaned up after a kill.
bool writeAtomically(const QString &path, const QByteArray &contents, Access)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() renames into place even when flushing the buffer failed: flush here first.
    if (file.write(contents) != contents.size() || !file.flush() || !syncToDisk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace
#endif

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
#ifdef Q_OS_UNIX
    return makeFolders(QFileInfo(finalTarget(path)).absolutePath(), Access::Private);
#else
    return QDir().mkpath(QFileInfo(path).absolutePath());
#endif
}

void removeStaleTempFiles(const QString &path)
{
    // A write killed before its rename leaves its temporary file behind. Only names of exactly
    // the writer's shape that nobody has touched for a while are ours to remove: a fresh one
    // may belong to a write still under way.
    const QFileInfo info(finalTarget(path));
    const QRegularExpression tempName(QStringLiteral("^") + QRegularExpression::escape(tempPrefix(info.fileName()))
                                      + QStringLiteral("[A-Za-z0-9]{%1}$").arg(kTempSuffixLength));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList entries = info.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (tempName.match(entry.fileName()).hasMatch()
            && entry.lastModified().toUTC().secsTo(now) > kStaleTempSeconds)
            QFile::remove(entry.filePath());
    }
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
