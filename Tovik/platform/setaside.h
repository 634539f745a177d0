#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Files of the program's own that exist but cannot be read are never written over: before
// the first write in their place they are moved aside, whole, under a name of their own
// beside them ("<base>.unreadable-<yyyyMMdd-HHmmss>[-N].json").
namespace SetAside {

/// Whether anything is at `path`: a file of any kind, or a symbolic link even if it dangles.
bool isPresent(const QString &path);

/// A free name beside `path` for a copy of the given `kind` taken at `when`:
/// "<base>.<kind>-<yyyyMMdd-HHmmss>[-N].json", never the name of an existing file.
QString freeName(const QString &path, const QDateTime &when, const QString &kind = QStringLiteral("unreadable"));

/// Moves whatever is at `path` to a free name taken now. Answers that name; an empty one
/// when nothing is at `path` any more; none when it could not be moved.
std::optional<QString> moveAway(const QString &path);

} // namespace SetAside
