#pragma once

#include "core/files/backgroundfilewriter.h"
#include "core/journal/journalsavestatus.h"
#include "core/journal/notestododata.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class NotesTodoStore;
class QFileSystemWatcher;
class QTimer;

// Has the journal written to its file after every change, on a thread of its own so that a
// slow disk never holds up the panel, and looks for changes made to the file elsewhere. Tells
// how the saves went in a status text (see JournalSaveStatus) and hands back what the file
// holds when it is not what was saved.
class JournalSaver : public QObject {
    Q_OBJECT
public:
    /// A saver for the journal file at `path`; nothing is read until load().
    explicit JournalSaver(QString path, QObject *parent = nullptr);
    /// Waits a few seconds at most for the last write (see BackgroundFileWriter).
    ~JournalSaver() override;

    /// Where the journal file lives.
    const QString &path() const;
    /// Reads the file: its journal when it reads cleanly; starts watching it.
    std::optional<NotesTodoData> load();
    /// Has `data` written whole; the status tells once it is on disk (or could not be).
    void save(const NotesTodoData &data);
    /// Waits up to `ms` milliseconds (forever when negative) for the writes and reports
    /// their outcome; answers whether all of them finished.
    bool waitForSaved(int ms);
    /// Looks at the file for changes made elsewhere; once the write under way is done when
    /// there is one. Does nothing before load().
    void checkFile();
    /// The caller took in `bytes`, read from the file: later writes build on that version.
    void takeBasis(const QByteArray &bytes);
    /// Input was refused (see JournalSaveStatus::refused).
    void refuseInput(bool aboveLimit);

    /// The status text.
    const QString &status() const { return m_status.text(); }
    /// Whether the last write failed.
    bool isFailing() const { return m_status.isFailing(); }
    /// Where the file was last kept aside; empty when it never was.
    const QString &keptAsidePath() const { return m_status.keptAsidePath(); }
    /// The writer of the journal file (tests hold its writes).
    BackgroundFileWriter &writer() { return *m_writer; }

    /// How long a write may take before the status says the journal is still being saved.
    static constexpr int kStalledMs = 1000;

Q_SIGNALS:
    /// The status text changed to `text`.
    void statusChanged(const QString &text);
    /// Saving started to fail after it last worked.
    void failingStarted();
    /// The file holds `bytes`, which are not the journal last saved (another program's
    /// changes, alone or joined with ours), and nothing newer is on its way.
    void foundOnDisk(const QByteArray &bytes);

private:
    void writeFinished(quint64 sequence, const BackgroundFileWriter::Outcome &outcome);
    void writeStalled();
    void watchFile();
    void fileChanged();
    void showStatus(const QString &before);

    // Shared with the writer's thread, which alone uses it once the journal is loaded.
    std::shared_ptr<NotesTodoStore> m_store;
    std::unique_ptr<BackgroundFileWriter> m_writer;
    JournalSaveStatus m_status;
    quint64 m_lastSubmitted = 0; // the newest save
    quint64 m_lastRefresh = 0;   // the newest look at the file
    quint64 m_newest = 0;        // the newest of either
    bool m_checkAgain = false;   // the file changed while a write was under way
    bool m_loaded = false;
    // The version of the file the journal was last taken from (see NotesTodoStore::write).
    QByteArray m_basis;
    QTimer *m_stallTimer;
    QFileSystemWatcher *m_watcher;
};
