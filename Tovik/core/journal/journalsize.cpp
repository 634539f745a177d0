/*
 * Adds up the journal's encoded length from fixed costs for braces, keys and ids plus the variable
 * cost of each text. ofFrame leaves the note out, and of adds it. JournalCeiling holds such totals
 * against a ceiling that can only come down.
 */
#include "core/journal/journalsize.h"

#include <algorithm>

namespace {

// {"note":"","todos":[]}
constexpr qint64 kEmptyFile = 22;
// {"id":"<36>","text":"","isDone":false}, with its comma
constexpr qint64 kTaskWithoutText = 71;
// ,"remindAt":"2026-12-18T15:00:00+01:00"
constexpr qint64 kReminder = 39;

} // namespace

namespace JournalSize {

qint64 ofText(QStringView text)
{
    qint64 bytes = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c == u'"' || c == u'\\' || c == u'/')
                bytes += 2;
            else if (c >= 0x20)
                bytes += 1;
            else if (c == u'\b' || c == u'\f' || c == u'\n' || c == u'\r' || c == u'\t')
                bytes += 2;
            else
                bytes += 6; // \u001f
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            // Skips the pair's second half, which would otherwise count again as three bytes.
            ++i;
        } else {
            bytes += 3; // a lone surrogate: at most a replacement character
        }
    }
    return bytes;
}

qint64 ofTask(QStringView text)
{
    return kTaskWithoutText + ofText(text);
}

qint64 ofReminder(const QDateTime &at)
{
    return at.isValid() ? kReminder : 0;
}

qint64 ofFrame(const QList<TodoItem> &todos)
{
    // The last task has no comma, so one open task without text gives 22 + 71 = 93, one above the
    // real 92.
    qint64 bytes = kEmptyFile;
    for (const TodoItem &todo : todos)
        bytes += ofTask(todo.text) + ofReminder(todo.remindAt);
    return bytes;
}

qint64 of(const NotesTodoData &data)
{
    return ofFrame(data.todos) + ofText(data.note);
}

} // namespace JournalSize

JournalCeiling::JournalCeiling(qint64 limit, qint64 bytes)
    : m_limit(limit)
    , m_ceiling(std::max(limit, bytes))
{
}

void JournalCeiling::settle(qint64 bytes)
{
    // With limit 10 and 15 bytes read, settling at 12 keeps the ceiling at 15; settling at 10
    // lowers it for good.
    if (bytes <= m_limit)
        m_ceiling = m_limit;
}
