#include "notestodostore.h"

#include "../platform/appfiles.h"
#include "../platform/logcategories.h"
#include "../platform/setaside.h"
#include "notestododocument.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString freeName(const QString &path, const QString &kind, const QDateTime &when)
{
    return SetAside::freeName(path, when, kind);
}

enum class Moved { Done, NameTaken, SourceGone, Failed };

Moved outcomeOf(int result)
{
    if (result == 0)
        return Moved::Done;
    if (errno == EEXIST)
        return Moved::NameTaken;
    if (errno == ENOENT)
        return Moved::SourceGone;
    return Moved::Failed;
}

// A second name for the file (for a symbolic link, for the file it points to): the file
// stays whole under that name when a write replaces the first one. Never replaces an
// existing file.
Moved linkTo(const QByteArray &from, const QByteArray &to)
{
    return outcomeOf(::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW));
}

// Moves whatever is at `from` (a file, a link, a folder, a pipe) to `to`, which must not exist.
Moved renameTo(const QByteArray &from, const QByteArray &to)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Moved::Done;
    if (errno != EINVAL && errno != ENOSYS)
        return outcomeOf(-1);
#endif
    // A file system without a rename that refuses to replace: a new name, then the old one
    // goes. Not a copy, which another writer could change halfway; folders cannot be linked,
    // and stay where they are.
    const Moved linked = outcomeOf(::link(from.constData(), to.constData()));
    if (linked == Moved::Done)
        return ::unlink(from.constData()) == 0 ? Moved::Done : Moved::Failed;
    return linked;
}

} // namespace

NotesTodoStore::NotesTodoStore(QString path, qint64 maxBytes)
    : m_path(std::move(path))
    , m_maxBytes(maxBytes)
{
}

NotesTodoStore::Version NotesTodoStore::versionOf(const QByteArray &bytes)
{
    return Version{true, true, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)};
}

NotesTodoStore::Version NotesTodoStore::versionOnDisk() const
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return Version{};
    // Read before every write: room for the file as it is now, not for the largest journal.
    // A file that grows past that meanwhile counts as unreadable, and is kept aside whole.
    constexpr qint64 kGrowth = 64 * 1024;
    const qint64 room = std::min(m_maxBytes, std::max<qint64>(info.size(), 0) + kGrowth);
    if (const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path, room))
        return versionOf(*bytes);
    return Version{true, false, -1, {}};
}

std::optional<NotesTodoData> NotesTodoStore::load()
{
    AppFiles::removeStaleTempFiles(m_path);
    const QFileInfo info(m_path);
    m_unreadableOnDisk = false;
    if (!info.exists() && !info.isSymLink()) {
        m_known = Version{};
        return std::nullopt; // the first run: nothing to protect
    }
    const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path, m_maxBytes);
    std::optional<NotesTodoData> data = bytes ? NotesTodoDocument::read(*bytes) : std::nullopt;
    m_known = bytes ? versionOf(*bytes) : Version{true, false, -1, {}};
    m_unreadableOnDisk = !data.has_value();
    return data;
}

bool NotesTodoStore::save(const NotesTodoData &data)
{
    return write(NotesTodoDocument::write(data)).written;
}

BackgroundFileWriter::Outcome NotesTodoStore::write(const QByteArray &bytes)
{
    BackgroundFileWriter::Outcome outcome;
    if (bytes.size() > m_maxBytes) {
        qCWarning(tovikFiles, "not writing %s: the journal is larger than %lld MiB",
                  qUtf8Printable(QDir::toNativeSeparators(m_path)), static_cast<long long>(m_maxBytes >> 20));
        return outcome;
    }
    if (m_known) {
        // The content decides: a modification time may stay the same across a quick change
        // on a coarse clock, and changes when a file is only touched.
        const Version now = versionOnDisk();
        if (now.exists && (m_unreadableOnDisk || now != *m_known)) {
            const bool unreadable = !now.readable || (m_unreadableOnDisk && now == *m_known);
            bool linked = false;
            if (!keepAside(unreadable ? Aside::Unreadable : Aside::Conflict, &linked))
                return outcome; // never write over what could not be kept
            outcome.setAside = m_keptAsidePath;
            // Shown in the journal's status line, before ": kept as <file name>".
            outcome.whySetAside = unreadable
                ? QCoreApplication::translate("NotesTodoStore", "Could not read the journal")
                : QCoreApplication::translate("NotesTodoStore", "Changed elsewhere");
            // A linked file is still in place until the write below: it is the known version
            // now, so that a failed write does not keep it twice.
            m_known = linked ? now : Version{};
            m_unreadableOnDisk = false;
        }
    }
    if (!AppFiles::writeFileAtomically(m_path, bytes))
        return outcome;
    m_known = versionOf(bytes);
    m_unreadableOnDisk = false;
    outcome.written = true;
    return outcome;
}

QString NotesTodoStore::freeKeptAsideName(const QString &path, const QDateTime &when)
{
    return freeName(path, QStringLiteral("unreadable"), when);
}

QString NotesTodoStore::freeConflictName(const QString &path, const QDateTime &when)
{
    return freeName(path, QStringLiteral("conflict"), when);
}

bool NotesTodoStore::keepAside(Aside kind, bool *linked)
{
    const QByteArray from = QFile::encodeName(m_path);
    // Another program's version is linked, so that the file stays in place until ours
    // replaces it; an unreadable thing (which may not even be a file) is moved.
    const bool link = kind == Aside::Conflict;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString target = kind == Aside::Conflict ? freeConflictName(m_path, now) : freeKeptAsideName(m_path, now);
        const QByteArray to = QFile::encodeName(target);
        Moved moved = link ? linkTo(from, to) : Moved::Failed;
        *linked = moved == Moved::Done;
        if (moved == Moved::Failed)
            moved = renameTo(from, to); // also a file system without hard links
        switch (moved) {
        case Moved::Done:
            m_keptAsidePath = target;
            qCWarning(tovikFiles, "%s %s: kept as %s",
                      qUtf8Printable(QDir::toNativeSeparators(m_path)),
                      kind == Aside::Conflict ? "was changed by another program" : "could not be read",
                      qUtf8Printable(QDir::toNativeSeparators(target)));
            return true;
        case Moved::SourceGone:
            return true; // removed meanwhile: nothing left to keep
        case Moved::NameTaken:
            continue; // someone took the name between choosing and moving
        case Moved::Failed:
            return false;
        }
    }
    return false;
}
