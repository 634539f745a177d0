#pragma once

#include "../platform/artfolder.h"

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QString>

#include <functional>
#include <optional>

// The ring menu's pictures, decoded once, and what is drawn and cut from them, kept
// between openings: a menu built from a warm cache shows within a frame of the press.
class RingMenuArt {
public:
    /// Art read from `folder` (empty: no art, every picture is null).
    explicit RingMenuArt(ArtFolder folder);

    /// The picture `fileName` of the art folder, drawn at half its pixel size; null when
    /// missing or unreadable. Decoded on first use.
    QImage picture(const QString &fileName) const;

    /// The image last stored under `key`, or one made by `make` and kept in place of the last.
    QImage prepared(const QString &key, const std::function<QImage()> &make) const;

    /// What a menu in state `key` shows and where it takes presses (widget coordinates).
    struct Shapes {
        QRegion drawn;
        QRegion pressable;
    };
    /// The shapes kept for `key`, if the last menu cut was in that state.
    std::optional<Shapes> shapes(const QString &key) const;
    /// Keeps the shapes of a menu in state `key`, in place of the last.
    void storeShapes(const QString &key, const Shapes &shapes) const;

private:
    ArtFolder m_folder;
    // The cache fills as menus are built; the art itself never changes. Of what is drawn
    // and cut only the last is kept: the menu's state seldom changes between openings.
    mutable QHash<QString, QImage> m_pictures;
    mutable QString m_preparedKey;
    mutable QImage m_prepared;
    mutable QString m_shapesKey;
    mutable Shapes m_shapes;
};
