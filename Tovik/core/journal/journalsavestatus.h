#pragma once

#include "core/files/backgroundfilewriter.h"

#include <QCoreApplication>
#include <QString>

// What the journal's status line says, worked out from the saves asked for and the outcomes
// of their writes alone: the same events in the same order always give the same text.
class JournalSaveStatus {
    Q_DECLARE_TR_FUNCTIONS(JournalSaveStatus)
public:
    /// A status that says `initial` until the first outcome.
    explicit JournalSaveStatus(QString initial = initialText());

    /// The save numbered `sequence` (counting up) was asked for.
    void submitted(quint64 sequence);
    /// Input was refused: the journal is full (or, `aboveLimit`, read larger than it may be).
    void refused(bool aboveLimit);
    /// A write has made no progress for a while.
    void stalled();
    /// The write of save `sequence` ended as `outcome` says; answers whether that starts a run
    /// of failures (the panel beeps once for it).
    bool finished(quint64 sequence, const BackgroundFileWriter::Outcome &outcome);

    /// The status line's text.
    const QString &text() const { return m_text; }
    /// Whether the last write to end failed.
    bool isFailing() const { return m_failing; }
    /// Where the file was last kept aside; empty when it never was.
    const QString &keptAsidePath() const { return m_keptAsidePath; }

    /// The status shown until the first save.
    static QString initialText();
    /// The status while a write makes no progress.
    static QString stalledText();
    /// The status when input was refused because the journal is full.
    static QString fullText();
    /// The status of a journal read larger than it may be, which may not grow.
    static QString aboveLimitText();
    /// The status when the newest change is on disk.
    static QString savedText();
    /// The status when a write failed.
    static QString failedText();
    /// The status that names a copy of the file kept aside, and why.
    static QString keptAsideText(const QString &why, const QString &path);

private:
    QString m_text;
    quint64 m_newest = 0;       // the newest save asked for
    quint64 m_refusedAfter = 0; // the newest save asked for when input was last refused
    bool m_failing = false;
    QString m_keptAsidePath;
    QString m_keptAsideNotice; // shown instead of "Saved locally" once a file was kept aside
};
