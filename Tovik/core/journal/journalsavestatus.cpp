#include "core/journal/journalsavestatus.h"

#include "core/journal/notestodostore.h"

#include <QFileInfo>

JournalSaveStatus::JournalSaveStatus(QString initial)
    : m_text(std::move(initial))
{
}

QString JournalSaveStatus::initialText()
{
#ifdef Q_OS_MACOS
    return tr("Autosaved on this Mac");
#else
    return tr("Autosaved on this computer");
#endif
}

QString JournalSaveStatus::stalledText()
{
    return tr("Saving\u2026");
}

QString JournalSaveStatus::fullText()
{
    return tr("Journal full: %1 MiB at most", "%1 is the journal's size limit").arg(NotesTodoStore::kMaxBytes >> 20);
}

QString JournalSaveStatus::aboveLimitText()
{
    return tr("Journal larger than %1 MiB: no room to add", "%1 is the journal's size limit")
        .arg(NotesTodoStore::kMaxBytes >> 20);
}

QString JournalSaveStatus::savedText()
{
    return tr("Saved locally");
}

QString JournalSaveStatus::failedText()
{
    return tr("Could not save");
}

QString JournalSaveStatus::keptAsideText(const QString &why, const QString &path)
{
    return tr("%1: kept as %2", "%1 says why the journal file was set aside; %2 is the name it was given")
        .arg(why, QFileInfo(path).fileName());
}

void JournalSaveStatus::submitted(quint64 sequence)
{
    m_newest = sequence;
}

void JournalSaveStatus::refused(bool aboveLimit)
{
    m_refusedAfter = m_newest;
    m_text = aboveLimit ? aboveLimitText() : fullText();
}

void JournalSaveStatus::stalled()
{
    m_text = stalledText();
}

bool JournalSaveStatus::finished(quint64 sequence, const BackgroundFileWriter::Outcome &outcome)
{
    if (!outcome.setAside.isEmpty()) {
        m_keptAsidePath = outcome.setAside;
        m_keptAsideNotice = keptAsideText(outcome.setAsideReason, outcome.setAside);
    }
    if (!outcome.written()) {
        m_text = failedText();
        const bool first = !m_failing;
        m_failing = true;
        return first;
    }
    m_failing = false;
    // An older save on disk is not yet what the panel shows: only the newest tells. A copy
    // kept aside is named by the save that made it (or the next one shown). A refusal since
    // the newest change stays in view: that save tells nothing new.
    if (sequence == m_newest && m_refusedAfter != sequence) {
        m_text = m_keptAsideNotice.isEmpty() ? savedText() : m_keptAsideNotice;
        m_keptAsideNotice.clear();
    }
    return false;
}
