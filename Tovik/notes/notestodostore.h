#pragma once

#include "../platform/appfiles.h"
#include "notestododata.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The journal's file on disk: reading it once, and rewriting it whole and atomically after
// every change. A file that exists but cannot be read is never overwritten: it is moved aside
// under a new name before the first write.
class NotesTodoStore {
public:
    /// A store for the file at `path`; nothing is read or written yet.
    explicit NotesTodoStore(QString path);

    /// Where the file lives.
    const QString &path() const { return m_path; }

    /// The file's journal, or none when it is missing or cannot be read or decoded. Also
    /// removes temporary files an interrupted write of this file left behind.
    std::optional<NotesTodoData> load();

    /// Writes `data` in the file's place (creating its folder); answers whether it succeeded.
    /// Before the first write after an unreadable file was found, that file is moved aside.
    bool save(const NotesTodoData &data);

    /// Where the unreadable file was moved to; empty when none was.
    const QString &keptAsidePath() const { return m_keptAsidePath; }

    /// A free name beside `path` for an unreadable copy taken at `when`:
    /// "<base>.unreadable-<yyyyMMdd-HHmmss>[-N].json", never the name of an existing file.
    static QString freeKeptAsideName(const QString &path, const QDateTime &when);

    /// Temporary files of interrupted writes older than this are removed on loading.
    static constexpr qint64 kStaleTempSeconds = AppFiles::kStaleTempSeconds;

private:
    bool keepUnreadableAside();

    QString m_path;
    QString m_keptAsidePath;
    bool m_unreadableOnDisk = false;
};
