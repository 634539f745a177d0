#pragma once

#include "core/journal/notestododata.h"

#include <QByteArray>

#include <optional>

// The journal's file format: one compact JSON object {"note":…,"todos":[{"id","text","isDone"}…]}.
namespace NotesTodoDocument {

/// Reads a journal document. Every key is required with its exact JSON type and every id must
/// be a hyphenated UUID (either letter case); one error anywhere fails the whole document.
/// Keys other than the five known ones are ignored. Text that is not UTF-8 fails as well.
std::optional<NotesTodoData> read(const QByteArray &json);

/// Writes the journal compactly, keys in declared order, text as UTF-8, "/" as "\/" and ids
/// in upper case.
QByteArray write(const NotesTodoData &data);

/// Whether `text` is a UUID in the 8-4-4-4-12 hexadecimal form, without braces.
bool isCanonicalUuid(const std::string &text);

} // namespace NotesTodoDocument
