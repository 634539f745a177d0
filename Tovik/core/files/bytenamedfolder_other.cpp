#include "core/files/bytenamedfolder.h"

// Systems without /proc/self/fd: the usual path is taken, whatever its bytes.
namespace AppFiles {

bool needsByteAccess(const QByteArray &)
{
    return false;
}

std::optional<QString> folderByBytes(const QByteArray &)
{
    return std::nullopt;
}

} // namespace AppFiles
