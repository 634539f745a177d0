/*
 * Finds which of the owl's pictures exist and hands out decoded images, trying substitutes when
 * one does not load. Presence checks ask the folder directly and decode nothing, while images go
 * through the cache. Both use the one folder that is looked up on first need.
 */
#include "ui/art/petart.h"

#include "core/logcategories.h"
#include "core/behaviour/petbehaviour.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>

PetArt::PetArt(std::function<QString()> lookUp)
    : m_lookUp(std::move(lookUp))
{
}

const ArtFolder &PetArt::folder() const
{
    // An empty answer is stored as well, so the lookup runs once even when there is no art.
    if (!m_folder)
        m_folder.emplace(m_lookUp());
    return *m_folder;
}

QStringList PetArt::availableFrames(const QStringList &names) const
{
    const ArtFolder &art = folder();
    QStringList present;
    for (const QString &name : names) {
        if (art.has(name))
            present.append(name);
    }
    return present;
}

QList<Move> PetArt::availableMoves() const
{
    QList<Move> moves;
    for (Move move : Moves::allCases()) {
        // One existing frame is enough, so a move listed here may still lack some of its frames.
        if (!availableFrames(Moves::frames(move)).isEmpty())
            moves.append(move);
    }
    return moves;
}

QImage PetArt::image(const QString &name)
{
    // The cache starts without a folder and gets it here; later calls pass an equal one, which
    // leaves the cached images alone.
    m_cache.setFolder(folder());
    return m_cache.image(name);
}

std::pair<QString, QImage> PetArt::imageOrFallback(const QString &name, const QStringList &fallbacks)
{
    if (QImage shown = image(name); !shown.isNull())
        return {name, shown};
    for (const QString &fallback : fallbacks) {
        if (QImage shown = image(fallback); !shown.isNull())
            return {fallback, shown};
    }
    return {};
}

std::pair<QString, QImage> PetArt::startingImage()
{
    const QStringList &starting = PetBehaviour::fallbackFrames();
    // The list of starting frames must not be empty, as first() requires an element.
    auto found = imageOrFallback(starting.first(), starting);
    if (found.first.isEmpty() && !folder().isEmpty())
        qCWarning(tovikArt, "none of the owl's starting pictures (idle.webp and its fallbacks) can be read in %s: "
                  "the owl cannot be shown",
                  qUtf8Printable(QDir::toNativeSeparators(folder().path())));
    return found;
}

void PetArt::reportUndecodable() const
{
    // A Qt without the decoder for some of the art (WebP comes in a separate package) shows
    // fallback frames for every pose drawn in it: the owl seems stuck, so say why.
    QStringList art = PetBehaviour::fallbackFrames() + PetBehaviour::sitFrames() + PetBehaviour::sleepFrames();
    for (Move move : Moves::allCases())
        art += Moves::frames(move);
    // Moves may share frames; without this the count in the warning would include a picture more
    // than once.
    art.removeDuplicates();
    // Files that are absent say nothing about decoders, so only those present are judged, by
    // extension and without being opened.
    const QStringList present = availableFrames(art);
    for (const QString &extension :
         ImageCache::undecodableExtensions(present, QImageReader::supportedImageFormats())) {
        // The extension comes back in lower case, hence the case-insensitive match; the dot makes
        // it match as a whole extension.
        const QString suffix = QLatin1Char('.') + extension;
        const auto count = std::count_if(present.cbegin(), present.cend(), [&suffix](const QString &name) {
            return name.endsWith(suffix, Qt::CaseInsensitive);
        });
        qCWarning(tovikArt,
                  "this Qt cannot decode %s images (its image format plugins are missing; on Debian: "
                  "qt6-image-formats-plugins): %d of the owl's pictures are replaced by others",
                  qUtf8Printable(extension), int(count));
    }
}
