#pragma once

#include "ui/art/artfolder.h"

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QSize>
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

    /// What a painted backdrop depends on: its size in device pixels, the pixel ratio it is
    /// drawn at and whether it is drawn for a compositor.
    struct BackdropKey {
        QSize pixels;
        qreal ratio = 1.0;
        bool composited = true;

        friend bool operator==(const BackdropKey &, const BackdropKey &) = default;
    };
    /// The backdrop last stored under `key`, or one made by `make` and kept in place of the last.
    QImage prepared(const BackdropKey &key, const std::function<QImage()> &make) const;

    /// What a menu's cut depends on: the compositor and the pixel ratio its parts are drawn at.
    /// Dimmed pairs cut the same: they are mixed towards a colour, or cut along their frames.
    struct CutKey {
        bool composited = true;
        qreal ratio = 1.0;

        friend bool operator==(const CutKey &, const CutKey &) = default;
    };
    /// What a menu shows and where it takes presses (widget coordinates).
    struct Shapes {
        QRegion drawn;
        QRegion pressable;
    };
    /// The shapes kept for `key`, if the last menu was cut in that state.
    std::optional<Shapes> shapes(const CutKey &key) const;
    /// Keeps the shapes of a menu cut in state `key`, in place of the last.
    void storeShapes(const CutKey &key, const Shapes &shapes) const;

private:
    ArtFolder m_folder;
    // The cache fills as menus are built; the art itself never changes. Of what is drawn
    // and cut only the last is kept: the menu's state seldom changes between openings.
    mutable QHash<QString, QImage> m_pictures;
    mutable std::optional<BackdropKey> m_preparedKey;
    mutable QImage m_prepared;
    mutable std::optional<CutKey> m_shapesKey;
    mutable Shapes m_shapes;
};
