/*
 * Serves decoded pictures by name, decoding one only when it is not held. On a miss, the picture
 * is read from the art folder, brought to one pixel format and stored at its cost in bytes.
 * Entries fit only the present folder, decode edge and pixel ratio, so changing one of these
 * clears them all.
 */
#include "ui/art/imagecache.h"

#include <algorithm>

ImageCache::ImageCache(ArtFolder folder)
    : m_folder(std::move(folder))
{
}

void ImageCache::setFolder(const ArtFolder &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_cache.clear();
}

void ImageCache::setDecodeSize(int edgePixels, qreal devicePixelRatio)
{
    edgePixels = std::max(0, edgePixels);
    if (edgePixels == m_decodeEdge && qFuzzyCompare(devicePixelRatio, m_devicePixelRatio))
        return;
    m_decodeEdge = edgePixels;
    m_devicePixelRatio = devicePixelRatio;
    m_cache.clear();
}

qsizetype ImageCache::costOf(const QImage &image)
{
    // Widening before the multiplication keeps large sizes from overflowing int; 256 × 256 costs
    // 262144.
    return std::max<qsizetype>(1, qsizetype(image.width()) * image.height() * 4);
}

qsizetype ImageCache::keepOnly(const QStringList &names)
{
    qsizetype dropped = 0;
    // keys() returns a separate list, so removing entries does not disturb the loop.
    for (const QString &key : m_cache.keys()) {
        if (!names.contains(key) && m_cache.remove(key))
            ++dropped;
    }
    return dropped;
}

QImage ImageCache::image(const QString &name)
{
    if (const QImage *cached = m_cache.object(name))
        return *cached;
    if (m_folder.isEmpty())
        return {};
    // The cache owns the copy it is given and may delete it during insert, so the answer comes
    // from this local image.
    QImage loaded = load(name);
    if (loaded.isNull())
        return {};
    // An image dearer than the whole limit is handed out but not kept.
    m_cache.insert(name, new QImage(loaded), costOf(loaded));
    return loaded;
}

QStringList ImageCache::undecodableExtensions(const QStringList &names, const QList<QByteArray> &formats)
{
    QStringList missing;
    for (const QString &name : names) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        const QString extension = name.mid(dot + 1).toLower();
        if (!formats.contains(extension.toLatin1()) && !missing.contains(extension))
            missing.append(extension);
    }
    missing.sort();
    return missing;
}

QImage ImageCache::load(const QString &name)
{
    // Counts attempts, so a read that fails adds one too.
    ++m_decodes;
    const bool atSize = m_decodeEdge > 0;
    QImage image = m_folder.read(name, atSize ? QSize(m_decodeEdge, m_decodeEdge) : QSize(),
                                 atSize ? m_devicePixelRatio : 1.0);
    if (image.isNull())
        return {};
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}
