#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folders the program reads and writes, and whole-file I/O on them.
namespace AppFiles {

/// The user's data folder ($XDG_DATA_HOME, ~/.local/share; Application Support on macOS).
QString applicationSupportFolder();

/// The artwork folder: beside the binary in a build tree, under the install prefix
/// after installation, inside the bundle on macOS. Empty when none is found.
QString resourceFolder();

/// The contents of a file, or none when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString &path);

/// Creates the file's folder and replaces the file atomically: readers see either the
/// old or the new contents, never a partial write. Answers whether it succeeded.
bool writeFileAtomically(const QString &path, const QByteArray &contents);

/// Temporary files of interrupted writes older than this are stale.
inline constexpr qint64 kStaleTempSeconds = 600;

/// Removes the temporary files an interrupted writeFileAtomically(path, …) left beside the
/// file ("<name>.XXXXXX") once nobody has touched them for kStaleTempSeconds.
void removeStaleTempFiles(const QString &path);

} // namespace AppFiles
