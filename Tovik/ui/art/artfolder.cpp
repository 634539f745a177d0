#include "ui/art/artfolder.h"

#include "core/files/appfiles.h"
#include "core/geometry/fitting.h"

#include <QDir>
#include <QImageReader>

ArtFolder::ArtFolder(QString path)
    : m_path(std::move(path))
{
}

bool ArtFolder::has(const QString &name) const
{
    return !m_path.isEmpty() && AppFiles::isRegularFile(QDir(m_path).filePath(name));
}

QImage ArtFolder::read(const QString &name, QSize size, qreal ratio) const
{
    // A FIFO or a device in the art's place would block the reader or never end.
    if (!has(name))
        return {};
    QImageReader reader(QDir(m_path).filePath(name));
    if (!size.isEmpty()) {
        const QSize native = reader.size();
        if (native.isValid() && !native.isEmpty()) {
            // Only ever smaller: enlarging here would just hold more pixels for the same picture.
            const QSize fitted = Fitting::shrunkToFit(native, size);
            if (fitted != native)
                reader.setScaledSize(fitted.expandedTo(QSize(1, 1)));
        }
    }
    QImage image = reader.read();
    if (!image.isNull())
        image.setDevicePixelRatio(ratio);
    return image;
}
