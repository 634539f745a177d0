#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folders the program reads and writes, and whole-file I/O on them.
namespace AppFiles {

/// The user's data folder ($XDG_DATA_HOME, ~/.local/share; Application Support on macOS).
QString applicationSupportFolder();

/// The artwork folder: beside the binary in a build tree, under the install prefix
/// after installation, inside the bundle on macOS. Empty when none is found, which is
/// reported with one warning line in the "tovik.art" category.
QString resourceFolder();

/// The most bytes readWholeFile reads: the program's own files stay far below it, so a
/// larger file is not one of them and would only cost time and memory.
inline constexpr qint64 kMaxReadBytes = qint64(1) << 20;

/// The contents of a regular file of at most `maxBytes`, or none. Anything else (a folder,
/// a FIFO, a device, a larger file) counts as missing and is never opened for a blocking
/// read. A file that is absent is passed over in silence; one that exists but is not read
/// gets one warning line in the "tovik.files" category.
std::optional<QByteArray> readWholeFile(const QString &path, qint64 maxBytes = kMaxReadBytes);

/// Whether `path` names a regular file (symbolic links followed).
bool isRegularFile(const QString &path);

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

/// The user's state folder, for what the program keeps between runs that is neither a
/// setting nor a document ($XDG_STATE_HOME, ~/.local/state); empty without a home.
QString stateFolder();

} // namespace AppFiles
