#pragma once

#include "settings.h"

#include <QString>

#include <optional>

// The settings file on disk: read once at start, rewritten whole and atomically on every
// save. A file that exists but cannot be read is never overwritten: it is moved aside under
// a new name before the first write.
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

    /// Writes `settings` in the file's place (creating its folder); answers whether it
    /// succeeded. Before the first write after an unreadable file was found, that file is
    /// moved aside.
    bool save(const Settings &settings);

    /// Where the unreadable file was moved to; empty when none was.
    const QString &keptAsidePath() const { return m_keptAsidePath; }

private:
    QString m_path;
    QString m_keptAsidePath;
    bool m_unreadableOnDisk = false;
};
