#include "notestodostore.h"

#include "../platform/appfiles.h"
#include "../platform/setaside.h"
#include "notestododocument.h"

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
    return SetAside::freeName(path, when);
}

bool NotesTodoStore::keepUnreadableAside()
{
    const std::optional<QString> movedTo = SetAside::moveAway(m_path);
    if (!movedTo)
        return false;
    if (!movedTo->isEmpty())
        m_keptAsidePath = *movedTo;
    m_unreadableOnDisk = false;
    return true;
}
