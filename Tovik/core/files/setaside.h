#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Files of the program's own are never written over while they hold something the program
// did not write: before the write, what is there is kept, whole, under a name of its own
// beside it ("<base>.<kind>-<yyyyMMdd-HHmmss>[-N].json"). The kernel refuses to give a kept
// copy a name that is taken, so an earlier copy (or a user's file) is never replaced, even
// by another program choosing the same name at the same moment. Every copy kept is logged
// in the "tovik.files" category as "<path> <why>: kept as <copy>".
namespace SetAside {

/// Whether anything is at `path`: a file of any kind, or a symbolic link even if it dangles.
bool isPresent(const QString &path);

/// A free name beside `path` for a copy of the given `kind` taken at `when`:
/// "<base>.<kind>-<yyyyMMdd-HHmmss>[-N].json", never the name of an existing file.
QString freeName(const QString &path, const QDateTime &when, const QString &kind = QStringLiteral("unreadable"));

/// Moves whatever is at `path` (a file, a link, a folder, a pipe) to a free "unreadable" name
/// taken now. Answers that name; an empty one when nothing is at `path` any more; none when it
/// could not be moved.
std::optional<QString> moveAway(const QString &path);

/// Keeps another program's version of the file at `path` under a free "conflict" name while
/// the file stays in place: a second name for the file (for a symbolic link, for the file it
/// points to), or where that cannot be (another file system, one without hard links) a new
/// file holding `contents`, the version read. A symbolic link stays a link. Answers the
/// copy's name; an empty one when nothing is at `path` any more; none when no copy was made.
std::optional<QString> keepConflict(const QString &path, const QByteArray &contents);

} // namespace SetAside
