#pragma once

#include "core/journal/notestododata.h"

#include <QStringView>

// How long the journal's file is, worked out from the text without encoding it: as long as
// NotesTodoDocument::write makes it, or a little longer (a task counts as open, a lone
// surrogate as three bytes), never shorter. Text costs its UTF-8 bytes plus the escapes the
// file adds: "\"", "\\", "\/" and control characters.
namespace JournalSize {

/// Bytes `text` takes between the quotes of a string in the file.
qint64 ofText(QStringView text);
/// Bytes a task with `text` adds to the file, its comma included.
qint64 ofTask(QStringView text);
/// Bytes a reminder adds to its task, its comma included: 0 for none.
qint64 ofReminder(const QDateTime &at);
/// Bytes of the file without the note's text: braces, keys and every task.
qint64 ofFrame(const QList<TodoItem> &todos);
/// Bytes of the file holding `data`.
qint64 of(const NotesTodoData &data);

/// The largest journal older versions of Tovik wrote; such a file is still read.
inline constexpr qint64 kOlderVersionsMaxBytes = qint64(64) << 20;

} // namespace JournalSize

// The most the journal may hold: the limit, or, for a journal read larger than that (an older
// version wrote it), its size as read until it has come down to the limit. What is there is
// kept and may be edited; the journal only never grows past what it was.
class JournalCeiling {
public:
    /// A ceiling at `limit` for a journal of `bytes` as read.
    JournalCeiling(qint64 limit, qint64 bytes);

    /// The most the journal may hold now.
    qint64 bytes() const { return m_ceiling; }
    /// The limit for any journal that has come down to it.
    qint64 limit() const { return m_limit; }
    /// Whether the journal was read larger than the limit and is still above it.
    bool isAboveLimit() const { return m_ceiling > m_limit; }
    /// Whether a journal of `bytes` fits.
    bool fits(qint64 bytes) const { return bytes <= m_ceiling; }
    /// The journal is now `bytes` long: once it fits the limit, the limit holds.
    void settle(qint64 bytes);

private:
    qint64 m_limit;
    qint64 m_ceiling;
};
