#pragma once

#include "core/settings/move.h"
#include "core/settings/settings.h"
#include "core/settings/settingsstore.h"
#include "core/files/backgroundfilewriter.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The settings in use and the file they come from and go to, normalised against the moves
// whose art exists. The file is written on a thread of its own (a stalled disk never holds up
// the owl); saveFinished() tells how the newest save went.
class LiveSettings : public QObject {
    Q_OBJECT
public:
    /// Default settings kept in the data folder `dataFolder` names (asked anew on every use),
    /// for the moves `availableMoves` names.
    LiveSettings(std::function<QString()> dataFolder, std::function<QList<Move>()> availableMoves,
                 QObject *parent = nullptr);
    /// Waits a few seconds at most for the last write (see BackgroundFileWriter).
    ~LiveSettings() override;

    /// The settings in use.
    const Settings &settings() const { return m_settings; }
    /// Replaces the settings in use as they are (the caller keeps the step index valid).
    void set(const Settings &settings) { m_settings = settings; }
    /// Where the settings file lives: <data folder>/Tovik/settings.json.
    QString path() const;

    /// Takes the file's settings, as written, when it reads cleanly; answers whether it did.
    /// A missing or unreadable file leaves the settings in use as they are.
    bool load();
    /// Why the file load() found was not used, in a few translated words; empty when it was
    /// used or there was none.
    QString ignoredBecause() const;
    /// Enforces the settings' invariants; answers `stepIndex` made valid for the new sequence.
    qint64 normalize(qint64 stepIndex);
    /// Has the settings in use written to the file atomically, beside this thread; a newer
    /// save replaces one still waiting. saveFinished() reports the outcome.
    void save();
    /// Waits up to `ms` milliseconds (forever when negative) for the saves under way and
    /// reports them; answers whether all of them finished.
    bool waitForSaved(int ms);

Q_SIGNALS:
    /// The newest save reached the disk, or could not (`outcome.written()`); saves replaced by
    /// a newer one before they were written are not reported.
    void saveFinished(const BackgroundFileWriter::Outcome &outcome);

private:
    // The file at one place, and its writer once something is saved there.
    struct Place {
        std::shared_ptr<SettingsStore> store;
        std::unique_ptr<BackgroundFileWriter> writer;
        quint64 lastSubmitted = 0;
    };
    /// The place of the file at path(), made anew when that place changed.
    Place &place();
    void writeFinished(const BackgroundFileWriter *writer, quint64 sequence,
                       const BackgroundFileWriter::Outcome &outcome);

    std::function<QString()> m_dataFolder;
    std::function<QList<Move>()> m_availableMoves;
    Settings m_settings;
    std::unique_ptr<Place> m_place;
};
