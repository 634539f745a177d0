#include "core/files/bytenamedfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// Linux: a folder is reached by its bytes through /proc/self/fd.
namespace AppFiles {

namespace {

bool isTextName(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

} // namespace

bool needsByteAccess(const QByteArray &raw)
{
    return !isTextName(raw);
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

} // namespace AppFiles
