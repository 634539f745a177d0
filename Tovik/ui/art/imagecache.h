#pragma once

#include "ui/art/artfolder.h"

#include <QCache>
#include <QImage>
#include <QString>
#include <QStringList>

// Decoded art by file name, limited by the bytes of decoded pixels it holds.
// Images are decoded straight to the size they are shown at (when one is set), so the
// cache holds no more pixels than the screen needs and nothing is scaled again later.
class ImageCache {
public:
    /// An empty cache reading art from `folder` (empty: no folder, every load fails).
    explicit ImageCache(ArtFolder folder = {});

    /// The folder art is read from; another one empties the cache.
    const ArtFolder &folder() const { return m_folder; }
    void setFolder(const ArtFolder &folder);

    /// The most bytes of decoded pixels kept; entries beyond it are dropped.
    void setTotalCostLimit(qsizetype bytes) { m_cache.setMaxCost(bytes); }
    qsizetype totalCostLimit() const { return m_cache.maxCost(); }
    /// Bytes of decoded pixels held now.
    qsizetype totalCost() const { return m_cache.totalCost(); }
    /// Number of images held now.
    qsizetype count() const { return m_cache.count(); }
    /// Whether the image of this art file name is held now.
    bool contains(const QString &name) const { return m_cache.contains(name); }
    /// Drops every image not named in `names`; answers how many were dropped.
    qsizetype keepOnly(const QStringList &names);

    /// Decode images to fit a square of this many device pixels (aspect kept) at the
    /// given device pixel ratio; 0 decodes at the file's own size. Changing it empties the cache.
    void setDecodeSize(int edgePixels, qreal devicePixelRatio);
    int decodeEdge() const { return m_decodeEdge; }

    /// The decoded image for an art file name, or a null image when it cannot be loaded.
    /// Failed loads are not remembered, so a missing file is looked for again next time.
    QImage image(const QString &name);

    /// How many files have been decoded so far (hits decode nothing).
    quint64 decodeCount() const { return m_decodes; }

    /// The cost of a decoded image: its pixel count × 4 bytes, at least 1.
    static qsizetype costOf(const QImage &image);

    /// The file name extensions among `names` (lower case, sorted, once each) that none of
    /// the decoders in `formats` (as QImageReader::supportedImageFormats names them) reads.
    static QStringList undecodableExtensions(const QStringList &names, const QList<QByteArray> &formats);

private:
    QImage load(const QString &name);

    ArtFolder m_folder;
    int m_decodeEdge = 0;
    qreal m_devicePixelRatio = 1.0;
    QCache<QString, QImage> m_cache;
    quint64 m_decodes = 0;
};
