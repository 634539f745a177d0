#include "setaside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SetAside {

bool isPresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString freeName(const QString &path, const QDateTime &when, const QString &kind)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + kind + QLatin1Char('-')
                                             + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stem + QStringLiteral(".json");
    for (int n = 2; isPresent(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    return candidate;
}

std::optional<QString> moveAway(const QString &path)
{
    if (!isPresent(path))
        return QString(); // someone else removed it meanwhile
    // QFile::rename never replaces an existing file, so an earlier copy is safe even if
    // another one appears between choosing the name and moving.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString target = freeName(path, QDateTime::currentDateTime());
        if (QFile::rename(path, target))
            return target;
        if (!QFileInfo::exists(target))
            return std::nullopt; // not a name clash: the folder cannot be changed
    }
    return std::nullopt;
}

} // namespace SetAside
