#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Folders whose names are not UTF-8: QString cannot hold their bytes, so a path made from
// one would name another folder. Where the system offers a way (Linux), they are reached
// through their bytes; elsewhere the usual path is taken.
namespace AppFiles {

/// Whether the absolute folder name `raw` must be reached through folderByBytes: its bytes
/// are not all UTF-8 and the system can reach it so. Never where it cannot.
bool needsByteAccess(const QByteArray &raw);

/// The folder named by `raw` as a path a QString holds, made (private) when missing; none
/// when it cannot be reached.
std::optional<QString> folderByBytes(const QByteArray &raw);

} // namespace AppFiles
