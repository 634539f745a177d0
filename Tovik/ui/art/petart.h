#pragma once

#include "core/settings/move.h"
#include "ui/art/artfolder.h"
#include "ui/art/imagecache.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The owl's pictures: which exist in the artwork folder, and their decoded images, served
// from the image cache at the size the pet window shows them.
class PetArt {
public:
    /// Art from the folder `lookUp` names, asked on first use: the folder does not move while
    /// the program runs.
    explicit PetArt(std::function<QString()> lookUp);

    /// The artwork folder; empty when there is none.
    const ArtFolder &folder() const;
    /// The given names that exist in the folder, in order (duplicates kept).
    QStringList availableFrames(const QStringList &names) const;
    /// The moves with at least one frame that exists, in declaration order.
    QList<Move> availableMoves() const;
    /// The decoded image of an art file; null when it cannot be loaded.
    QImage image(const QString &name);
    /// The image of `name`, else of the first of `fallbacks` that loads, with the name of
    /// the one found (empty, with a null image, when none loads).
    std::pair<QString, QImage> imageOrFallback(const QString &name, const QStringList &fallbacks);
    /// The first of the owl's starting pictures that loads, with its name; warns when none
    /// does although there is an artwork folder.
    std::pair<QString, QImage> startingImage();
    /// Warns once for each kind of the owl's pictures that this Qt cannot decode.
    void reportUndecodable() const;
    /// The cache of decoded images.
    ImageCache &cache() { return m_cache; }

private:
    std::function<QString()> m_lookUp;
    mutable std::optional<ArtFolder> m_folder;
    ImageCache m_cache;
};
