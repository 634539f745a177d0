#pragma once

#include "core/journal/notestododata.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringView>

#include <optional>

// The journal's file format: one compact JSON object {"note":…,"todos":[{"id","text","isDone"}…]}.
// A task with a reminder carries a sixth key after those, "remindAt": an ISO 8601 time with
// its UTC offset ("2026-12-18T15:00:00+01:00"); tasks without one are written as before.
namespace NotesTodoDocument {

/// Reads a journal document. Every key is required with its exact JSON type and every id must
/// be a hyphenated UUID (either letter case); one error anywhere fails the whole document.
/// Keys other than the five known ones and "remindAt" are ignored. Text that is not UTF-8
/// fails as well. A "remindAt" that is not such a time is dropped with a log line: the task
/// is kept without its reminder.
std::optional<NotesTodoData> read(const QByteArray &json);

/// Writes the journal compactly, keys in declared order, text as UTF-8, "/" as "\/" and ids
/// in upper case; a reminder to the second, with the offset it was set with.
QByteArray write(const NotesTodoData &data);

/// Whether `text` is a UUID in the 8-4-4-4-12 hexadecimal form, without braces.
bool isCanonicalUuid(const std::string &text);

/// The reminder time `text` stands for: ISO 8601 date and time to the second or finer, with
/// "Z" or a "+hh:mm"/"-hh:mm" offset, to the second; invalid for anything else (also a time
/// without an offset).
QDateTime readReminder(QStringView text);
/// `at` as the file writes it: to the second, with its UTC offset ("Z" for UTC).
QString writeReminder(const QDateTime &at);

} // namespace NotesTodoDocument
