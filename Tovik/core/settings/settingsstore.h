#pragma once

#include "core/files/backgroundfilewriter.h"
#include "core/settings/settings.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file on disk: read once at start, rewritten whole and atomically on every
// save. A file that exists but cannot be read is never overwritten: it is moved aside under
// a new name before the first write. Used from one thread at a time: load() before the first
// write, then the writes (on the settings writer's thread).
class SettingsStore {
public:
    /// A store for the file at `path`; nothing is read or written yet.
    explicit SettingsStore(QString path);

    /// Where the settings file lives under the user's data folder: <folder>/Tovik/settings.json.
    static QString pathIn(const QString &dataFolder);

    /// Where the file lives.
    const QString &path() const { return m_path; }

    /// The file's settings as written (not normalised), or none when it is missing or cannot
    /// be read or decoded. Also removes temporary files an interrupted write of it left behind.
    std::optional<Settings> load();

    /// Why the file load() found was not used, in a few translated words for the settings
    /// panel ("it is not JSON"); empty when it was used or there was none.
    const QString &ignoredBecause() const { return m_ignoredBecause; }

    /// Encodes `settings` and writes them as write() does; answers whether they are on disk.
    bool save(const Settings &settings);

    /// Puts an encoded settings document in the file's place (creating its folder). Before the
    /// first write after an unreadable file was found, that file is moved aside (the outcome
    /// names where); when that fails nothing is written.
    BackgroundFileWriter::Outcome write(const QByteArray &bytes);

    /// Where the unreadable file was moved to; empty when none was. Read on the thread that
    /// writes.
    const QString &keptAsidePath() const { return m_keptAsidePath; }

private:
    QString m_path;
    QString m_keptAsidePath;
    QString m_ignoredBecause;
    bool m_unreadableOnDisk = false;
};
