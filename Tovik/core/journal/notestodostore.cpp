#include "core/journal/notestodostore.h"

#include "core/files/appfiles.h"
#include "core/files/filelock.h"
#include "core/logcategories.h"
#include "core/files/setaside.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodomerge.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Keeps a copy of `bytes` in `kept`, in the memory it already has where that fits: a small
// buffer kept from one write to the next, among each write's passing allocations, would
// otherwise leave the heap more scattered with every keystroke. A large one is mapped on its
// own (FreedMemory) and goes back whole: it is shared, not copied.
void keepIn(QByteArray &kept, const QByteArray &bytes)
{
    constexpr qsizetype kShared = 256 * 1024;
    const qsizetype size = bytes.size();
    if (size >= kShared) {
        kept = bytes;
        return;
    }
    if (!kept.isDetached() || kept.capacity() < size || kept.capacity() > 2 * size + 64 * 1024) {
        QByteArray fresh;
        fresh.reserve(size + size / 4);
        kept = std::move(fresh);
    }
    kept.resize(size);
    std::copy_n(bytes.constData(), size, kept.data());
}

} // namespace

NotesTodoStore::NotesTodoStore(QString path, qint64 maxBytes)
    : m_path(std::move(path))
    , m_maxBytes(maxBytes)
{
}

NotesTodoStore::Version NotesTodoStore::versionOf(const QByteArray &bytes)
{
    return Version{true, true, bytes.size(), basisOf(bytes)};
}

QByteArray NotesTodoStore::basisOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

NotesTodoStore::Version NotesTodoStore::versionOnDisk(QByteArray *bytes) const
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return Version{};
    // Read before every write: room for the file as it is now, not for the largest journal.
    // A file that grows past that meanwhile counts as unreadable, and is kept aside whole.
    constexpr qint64 kGrowth = 64 * 1024;
    const qint64 room = std::min(m_maxBytes, std::max<qint64>(info.size(), 0) + kGrowth);
    if (std::optional<QByteArray> read = AppFiles::readWholeFile(m_path, room)) {
        *bytes = std::move(*read);
        return versionOf(*bytes);
    }
    return Version{true, false, -1, {}};
}

NotesTodoStore::Stamp NotesTodoStore::stampOnDisk() const
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return Stamp{};
    return Stamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
#else
    return Stamp{}; // never the same as a file's: every refresh reads
#endif
}

std::optional<NotesTodoData> NotesTodoStore::load()
{
    AppFiles::removeStaleTempFiles(m_path);
    const QFileInfo info(m_path);
    m_unreadableOnDisk = false;
    m_agreedIsKnown = true;
    m_stamp = stampOnDisk();
    if (!info.exists() && !info.isSymLink()) {
        // The first run: nothing to protect, and a journal made elsewhere meanwhile is joined
        // with ours as if both had started empty.
        m_known = Version{};
        m_knownBytes.clear();
        m_agreed = NotesTodoDocument::write(NotesTodoData());
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path, m_maxBytes);
    std::optional<NotesTodoData> data = bytes ? NotesTodoDocument::read(*bytes) : std::nullopt;
    m_known = bytes ? versionOf(*bytes) : Version{true, false, -1, {}};
    m_knownBytes = bytes.value_or(QByteArray());
    m_agreed = data ? *bytes : QByteArray();
    m_unreadableOnDisk = !data.has_value();
    return data;
}

bool NotesTodoStore::save(const NotesTodoData &data)
{
    return write(NotesTodoDocument::write(data)).written();
}

void NotesTodoStore::takeBasis(const QByteArray &basis)
{
    // The caller took in the version the file holds: both sides' changes start from it now.
    if (!basis.isEmpty() && !m_agreedIsKnown && m_known && m_known->readable && basis == m_known->hash) {
        m_agreed = m_knownBytes;
        m_agreedIsKnown = true;
    }
}

void NotesTodoStore::knowWritten(const QByteArray &written, const QByteArray &ours)
{
    m_known = versionOf(written);
    m_agreedIsKnown = written.constData() == ours.constData() || written == ours;
    keepIn(m_agreed, ours);
    // The file's contents are needed apart from ours only when they differ.
    if (m_agreedIsKnown)
        m_knownBytes.clear();
    else
        m_knownBytes = written;
    m_unreadableOnDisk = false;
    m_stamp = stampOnDisk();
}

BackgroundFileWriter::Outcome NotesTodoStore::write(const QByteArray &bytes, const QByteArray &basis)
{
    BackgroundFileWriter::Outcome outcome;
    const QString shown = QDir::toNativeSeparators(m_path);
    if (bytes.size() > m_maxBytes) {
        qCWarning(tovikFiles, "not writing %s: the journal is larger than %lld MiB", qUtf8Printable(shown),
                  static_cast<long long>(m_maxBytes >> 20));
        return BackgroundFileWriter::Outcome::refused(QStringLiteral("larger than the journal's limit"));
    }
    // The lock file lives in the folder; a folder that cannot be made fails the write below.
    AppFiles::makeFolderFor(m_path);
    const FileLock lock(m_path, kLockWaitMs);
    if (lock.state() == FileLock::State::Busy) {
        qCWarning(tovikFiles, "not writing %s: another program kept it locked for %d s", qUtf8Printable(shown),
                  kLockWaitMs / 1000);
        return BackgroundFileWriter::Outcome::refused(QStringLiteral("locked by another program"));
    }
    takeBasis(basis);
    QByteArray toWrite = bytes;
    if (m_known) {
        // The content decides: a modification time may stay the same across a quick change
        // on a coarse clock, and changes when a file is only touched.
        QByteArray theirs;
        const Version now = versionOnDisk(&theirs);
        const bool changed = m_unreadableOnDisk || now != *m_known || !m_agreedIsKnown;
        if (now.exists && changed && (!now.readable || (m_unreadableOnDisk && now == *m_known))) {
            const std::optional<QString> kept = SetAside::moveAway(m_path);
            if (!kept)
                return outcome; // never write over what could not be kept
            m_keptAsidePath = *kept;
            outcome.setAside = *kept;
            // Shown in the journal's status line, before ": kept as <file name>".
            outcome.setAsideReason = QCoreApplication::translate("NotesTodoStore", "Could not read the journal");
            m_known = Version{};
            m_knownBytes.clear();
            m_unreadableOnDisk = false;
        } else if (now.exists && changed) {
            // Another version: joined with ours where the changes do not overlap.
            const std::optional<NotesTodoData> other = NotesTodoDocument::read(theirs);
            const std::optional<NotesTodoData> base =
                m_agreed.isNull() ? std::nullopt : NotesTodoDocument::read(m_agreed);
            const std::optional<NotesTodoData> ours = NotesTodoDocument::read(bytes);
            const std::optional<NotesTodoData> merged =
                other && base && ours ? NotesTodoMerge::merge(*base, *ours, *other) : std::nullopt;
            if (merged) {
                if (*merged != *ours)
                    toWrite = NotesTodoDocument::write(*merged);
            } else if (!m_keptVersions.contains(now.hash)) {
                const std::optional<QString> kept = SetAside::keepConflict(m_path, theirs);
                if (!kept)
                    return outcome;
                if (!kept->isEmpty()) {
                    m_keptVersions.insert(now.hash);
                    m_keptAsidePath = *kept;
                    outcome.setAside = *kept;
                    outcome.setAsideReason = QCoreApplication::translate("NotesTodoStore", "Changed elsewhere");
                }
            }
            // The other version stays in place until ours replaces it: when that fails, the
            // next write finds it again and keeps no second copy.
            m_known = now;
            m_knownBytes = theirs;
            m_agreedIsKnown = false;
            m_unreadableOnDisk = false;
        }
    }
#ifdef TOVIK_TEST_HOOKS
    if (m_afterCheck)
        m_afterCheck();
#endif
    if (!AppFiles::writeOwnFileAtomically(m_path, toWrite))
        return outcome;
    knowWritten(toWrite, bytes);
    outcome.result = BackgroundFileWriter::Outcome::Result::Written;
    // Only what reached the disk is handed back to be shown.
    if (toWrite.constData() != bytes.constData())
        outcome.onDisk = toWrite;
    return outcome;
}

BackgroundFileWriter::Outcome NotesTodoStore::refresh(const QByteArray &basis)
{
    BackgroundFileWriter::Outcome outcome;
    outcome.result = BackgroundFileWriter::Outcome::Result::Written; // nothing of the caller's waits to be written
    takeBasis(basis);
    if (!m_known)
        return outcome;
    // A file nobody touched since it was last read or written is not read again.
    const Stamp stamp = stampOnDisk();
    if (m_agreedIsKnown && stamp == m_stamp && stamp != Stamp{})
        return outcome;
    QByteArray theirs;
    const Version now = versionOnDisk(&theirs);
    if (now == *m_known) {
        m_stamp = stamp;
        if (!m_agreedIsKnown)
            outcome.onDisk = m_knownBytes; // not taken in yet: the caller was busy
        return outcome;
    }
    if (!now.exists || !NotesTodoDocument::read(theirs))
        return outcome; // the next write keeps whatever is there
    m_known = now;
    m_knownBytes = theirs;
    m_agreedIsKnown = false;
    m_unreadableOnDisk = false;
    m_stamp = stamp;
    outcome.onDisk = theirs;
    return outcome;
}

QString NotesTodoStore::freeKeptAsideName(const QString &path, const QDateTime &when)
{
    return SetAside::freeName(path, when, QStringLiteral("unreadable"));
}

QString NotesTodoStore::freeConflictName(const QString &path, const QDateTime &when)
{
    return SetAside::freeName(path, when, QStringLiteral("conflict"));
}
