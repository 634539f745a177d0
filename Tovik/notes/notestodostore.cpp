#include "notestodostore.h"

#include "../platform/appfiles.h"
#include "notestododocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

NotesTodoStore::NotesTodoStore(QString path)
    : m_path(std::move(path))
{
}

std::optional<NotesTodoData> NotesTodoStore::load()
{
    AppFiles::removeStaleTempFiles(m_path);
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
