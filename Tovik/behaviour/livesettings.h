#pragma once

#include "../model/move.h"
#include "../model/settings.h"
#include "../model/settingsstore.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The settings in use and the file they come from and go to, normalised against the moves
// whose art exists.
class LiveSettings {
public:
    /// Default settings kept in the data folder `dataFolder` names (asked anew on every use),
    /// for the moves `availableMoves` names.
    LiveSettings(std::function<QString()> dataFolder, std::function<QList<Move>()> availableMoves);

    /// The settings in use.
    const Settings &settings() const { return m_settings; }
    /// Replaces the settings in use as they are (the caller keeps the step index valid).
    void set(const Settings &settings) { m_settings = settings; }
    /// Where the settings file lives: <data folder>/Tovik/settings.json.
    QString path() const;

    /// Takes the file's settings, as written, when it reads cleanly; answers whether it did.
    /// A missing or unreadable file leaves the settings in use as they are.
    bool load();
    /// Enforces the settings' invariants; answers `stepIndex` made valid for the new sequence.
    qint64 normalize(qint64 stepIndex);
    /// Writes the settings in use to the file atomically; answers whether it was written.
    bool save() { return store().save(m_settings); }

private:
    /// The store of the file at path(), made anew when that place changed.
    SettingsStore &store();

    std::function<QString()> m_dataFolder;
    std::function<QList<Move>()> m_availableMoves;
    Settings m_settings;
    std::optional<SettingsStore> m_store;
};
