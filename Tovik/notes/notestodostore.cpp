#include "notestodostore.h"

#include "../platform/appfiles.h"
#include "notestododocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

NotesTodoStore::NotesTodoStore(QString path)
    : m_path(std::move(path))
{
}

std::optional<NotesTodoData> NotesTodoStore::load()
{
    removeStaleTempFiles();
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt; // the first run: nothing to protect
    const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path);
    std::optional<NotesTodoData> data = bytes ? NotesTodoDocument::read(*bytes) : std::nullopt;
    m_unreadableOnDisk = !data.has_value();
    return data;
}

bool NotesTodoStore::save(const NotesTodoData &data)
{
    if (m_unreadableOnDisk && !keepUnreadableAside())
        return false; // never write over what could not be read
    return AppFiles::writeFileAtomically(m_path, NotesTodoDocument::write(data));
}

QString NotesTodoStore::freeKeptAsideName(const QString &path, const QDateTime &when)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-")
                                             + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    return candidate;
}

bool NotesTodoStore::keepUnreadableAside()
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) {
        m_unreadableOnDisk = false; // someone else removed it meanwhile
        return true;
    }
    // QFile::rename never replaces an existing file, so an earlier copy is safe even if
    // another one appears between choosing the name and moving.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString target = freeKeptAsideName(m_path, QDateTime::currentDateTime());
        if (QFile::rename(m_path, target)) {
            m_keptAsidePath = target;
            m_unreadableOnDisk = false;
            return true;
        }
        if (!QFileInfo::exists(target))
            return false; // not a name clash: the folder cannot be changed
    }
    return false;
}

void NotesTodoStore::removeStaleTempFiles()
{
    // An interrupted atomic write can leave "<name>.XXXXXX" beside the file. Only files of
    // exactly that shape that nobody has touched for a while are ours to remove.
    const QFileInfo info(m_path);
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
