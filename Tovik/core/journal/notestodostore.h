#pragma once

#include "core/files/appfiles.h"
#include "core/files/backgroundfilewriter.h"
#include "core/journal/notestododata.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The journal's file on disk: reading it, and rewriting it whole and atomically after every
// change. Nothing on disk is lost to a write. Every write holds the file's lock (FileLock)
// from its look at the file to the rename, so two owls never interleave; it then compares
// the file with the version it last read or wrote. Changes made elsewhere since are joined
// with the caller's (NotesTodoMerge) when they touch other things; when they overlap, the
// other version is first kept under a new name beside the file (linked or copied, never over
// an existing file), once per version. A file that exists but cannot be read is moved aside.
// Used from one thread at a time: load() before the first write, then the writes.
class NotesTodoStore {
public:
    /// A store for the file at `path`, which holds at most `maxBytes`; nothing is read or
    /// written yet.
    explicit NotesTodoStore(QString path, qint64 maxBytes = kMaxBytes);

    /// Where the file lives.
    const QString &path() const { return m_path; }

    /// The file's journal, or none when it is missing or cannot be read or decoded. Also
    /// removes temporary files an interrupted write of this file left behind. From then on
    /// every write first checks that the file is still the version read here, or written last.
    std::optional<NotesTodoData> load();

    /// Encodes `data` and writes it as write() does; answers whether it is on disk.
    bool save(const NotesTodoData &data);

    /// Puts an encoded journal in the file's place (creating its folder), as the newest of the
    /// caller's journals. More than maxBytes is refused, leaving the file as it was. Once
    /// load() or a write has run, a file on disk that is not the version this store last read
    /// or wrote is taken into account first: changes that do not overlap the caller's are
    /// joined with them, and what is written is then answered in onDisk; another version
    /// otherwise is kept aside as "<base>.conflict-<yyyyMMdd-HHmmss>[-N].json" (once per
    /// version); an unreadable one (first found by load(), or put there since) as
    /// "<base>.unreadable-…". When the lock stays taken for kLockWaitMs, or keeping the other
    /// version fails, nothing is written.
    /// `basis` names the version the caller's journal came from when it took one in (see
    /// refresh()); without it, the caller's journal comes from its previous one.
    BackgroundFileWriter::Outcome write(const QByteArray &bytes, const QByteArray &basis = {});

    /// Looks at the file without writing, for a caller with nothing unsaved whose journal came
    /// from the version `basis` names (or its last one written): when the file holds another
    /// journal, answers it in onDisk, and later writes build on it once the caller names it
    /// as their basis. A missing or unreadable file is left to the next write.
    BackgroundFileWriter::Outcome refresh(const QByteArray &basis = {});

    /// The name of a version of the file, for write() and refresh().
    static QByteArray basisOf(const QByteArray &bytes);

    /// Where the last file kept aside went; empty when none was.
    const QString &keptAsidePath() const { return m_keptAsidePath; }

    /// Test hook: `hook` runs in every write after the look at the file and before the new
    /// version replaces it, with the lock held (test builds only).
    void setAfterCheck(std::function<void()> hook) { m_afterCheck = std::move(hook); }

    /// A free name beside `path` for an unreadable copy taken at `when`:
    /// "<base>.unreadable-<yyyyMMdd-HHmmss>[-N].json", never the name of an existing file.
    static QString freeKeptAsideName(const QString &path, const QDateTime &when);
    /// The same for another program's version: "<base>.conflict-<yyyyMMdd-HHmmss>[-N].json".
    static QString freeConflictName(const QString &path, const QDateTime &when);

    /// How long a write waits for another writer's lock before it gives up, unwritten: a lock
    /// on a network home whose holder went away must not hold up quitting for long.
    static constexpr int kLockWaitMs = 2000;

    /// The largest journal written (and, by default, read): about a million characters. At
    /// this size the panel opens, takes a keystroke and quits quickly whatever the journal's
    /// shape, a huge note or thousands of short tasks, each task a row (bench_journal_limit).
    static constexpr qint64 kMaxBytes = qint64(1) << 20;
    /// Temporary files of interrupted writes older than this are removed on loading.
    static constexpr qint64 kStaleTempSeconds = AppFiles::kStaleTempSeconds;

private:
    // What is at the path: missing, there but unreadable, or read bytes of a size and hash.
    struct Version {
        bool exists = false;
        bool readable = false;
        qint64 size = -1;
        QByteArray hash;
        friend bool operator==(const Version &, const Version &) = default;
    };
    // Which file is at the path and when it last changed, to pass over a file nobody touched.
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    static Version versionOf(const QByteArray &bytes);
    Version versionOnDisk(QByteArray *bytes) const;
    Stamp stampOnDisk() const;
    void takeBasis(const QByteArray &basis);
    void knowWritten(const QByteArray &written, const QByteArray &ours);

    QString m_path;
    qint64 m_maxBytes;
    QString m_keptAsidePath;
    // The version last read, written or taken in, and its contents when they are not the
    // caller's (m_agreed); none before load() or the first write, when the file is written
    // without a check.
    std::optional<Version> m_known;
    QByteArray m_knownBytes;
    // The caller's journal that the file last held, encoded: where both sides' changes start
    // from. Null when none is known (the file was unreadable).
    QByteArray m_agreed;
    // Whether the file holds the caller's journal (or one the caller took in).
    bool m_agreedIsKnown = true;
    bool m_unreadableOnDisk = false;
    Stamp m_stamp;
    // Other programs' versions already kept aside: one copy each.
    QSet<QByteArray> m_keptVersions;
    std::function<void()> m_afterCheck;
};
