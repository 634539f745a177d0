#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file of the program's own whole, without ever blocking on something that is not one.
namespace AppFiles {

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

} // namespace AppFiles
