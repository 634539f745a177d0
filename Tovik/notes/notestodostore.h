#pragma once

#include "../platform/appfiles.h"
#include "../platform/backgroundfilewriter.h"
#include "notestododata.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The journal's file on disk: reading it once, and rewriting it whole and atomically after
// every change. Nothing on disk is lost to a write: a file that exists but cannot be read, and
// a file that another program changed since this store last read or wrote it, are first kept
// under a new name beside it (renamed or linked, never copied, never over an existing file).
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

    /// Puts an encoded journal in the file's place (creating its folder). More than maxBytes
    /// is refused, leaving the file as it was. Once load() or a write has run, a file on disk
    /// that is not the version this store last read or wrote is first kept aside as
    /// "<base>.conflict-<yyyyMMdd-HHmmss>[-N].json"; an unreadable one (first found by load(),
    /// or put there since) as "<base>.unreadable-…". When that fails nothing is written.
    BackgroundFileWriter::Outcome write(const QByteArray &bytes);

    /// Where the last file kept aside went; empty when none was.
    const QString &keptAsidePath() const { return m_keptAsidePath; }

    /// A free name beside `path` for an unreadable copy taken at `when`:
    /// "<base>.unreadable-<yyyyMMdd-HHmmss>[-N].json", never the name of an existing file.
    static QString freeKeptAsideName(const QString &path, const QDateTime &when);
    /// The same for another program's version: "<base>.conflict-<yyyyMMdd-HHmmss>[-N].json".
    static QString freeConflictName(const QString &path, const QDateTime &when);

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
    static Version versionOf(const QByteArray &bytes);
    Version versionOnDisk() const;
    enum class Aside { Unreadable, Conflict };
    bool keepAside(Aside kind, bool *linked);

    QString m_path;
    qint64 m_maxBytes;
    QString m_keptAsidePath;
    // The version last read or written; none before load() or the first write, when the file
    // is written without a check.
    std::optional<Version> m_known;
    bool m_unreadableOnDisk = false;
};
