#pragma once

#include <QByteArray>
#include <QString>

// Replacing a file in one step, so that a reader or a crash never sees half of it.
namespace AppFiles {

/// Creates the file's folder and replaces the file atomically: readers see either the
/// old or the new contents, never a partial write; on failure the old file stays as it was.
/// The file is private: a new one is readable by its owner alone (0600) and folders made
/// for it are 0700, while an existing file keeps its mode. A symbolic link stays a link and
/// its target is replaced. Safe to call from several threads at once. Answers whether it
/// succeeded.
bool writeFileAtomically(const QString &path, const QByteArray &contents);

/// As writeFileAtomically, and an existing file loses its group and other permissions: a file
/// found readable by others (0644) is the owner's alone (0600) once rewritten.
bool writeOwnFileAtomically(const QString &path, const QByteArray &contents);

/// As writeFileAtomically, for a file other programs of the desktop read: a new one and the
/// folders made for it get the usual modes the umask leaves (0644 and 0755 under 022).
bool writeSharedFileAtomically(const QString &path, const QByteArray &contents);

/// The file a write of `path` replaces: a symbolic link's final target, as far as it goes.
QString finalTarget(const QString &path);

/// Creates the folder a write of `path` puts its file in, as writeFileAtomically does.
/// Answers whether it is there.
bool makeFolderFor(const QString &path);

/// Temporary files of interrupted writes older than this are stale.
inline constexpr qint64 kStaleTempSeconds = 600;

/// Removes the temporary files an interrupted write of `path` left beside the file once
/// nobody has touched them for kStaleTempSeconds. Only names the writer makes are
/// removed (".<name>.tovik-save-XXXXXX"), never a file a user may have named.
void removeStaleTempFiles(const QString &path);

} // namespace AppFiles
