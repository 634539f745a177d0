#pragma once

#include "core/geometry/frame.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Where the owl was left, remembered for each arrangement of screens: the screen it was on
// (by name) and its window's bottom centre relative to that screen's bottom-left corner. A
// laptop docked and undocked finds its owl where it was left in each arrangement.
namespace OwlPlace {

/// One screen as the placement sees it.
struct Screen {
    QString name;
    Frame frame;  ///< the whole screen
    Frame usable; ///< without panels and docks
};

/// One remembered place.
struct Spot {
    QString arrangement; ///< arrangementOf() the screens it was left on
    QString screen;      ///< the name of the screen it was on
    double x = 0;        ///< the window's bottom centre, from the screen's bottom-left corner
    double y = 0;
    friend bool operator==(const Spot &, const Spot &) = default;
};

/// Places kept: one per arrangement, the most recent ones.
inline constexpr int kMaxSpots = 8;

/// A key naming the screens and where each lies; the same screens in another order give
/// the same key.
QString arrangementOf(const QList<Screen> &screens);

/// The place of a window at `window`: on the screen holding the centre of its owl picture,
/// or the one it overlaps most; none when it is on no screen.
std::optional<Spot> spotOf(const Frame &window, const QList<Screen> &screens);

/// Where a window of `width` × `height` starts: at the place kept for these screens when
/// its screen is still there and at least a quarter of the owl's picture lies on that
/// screen's usable area; none otherwise.
std::optional<Frame> frameAt(const QList<Spot> &spots, const QList<Screen> &screens, double width, double height);

/// `spots` with `spot` as the most recent, replacing the one of its arrangement, kMaxSpots at most.
QList<Spot> withSpot(QList<Spot> spots, const Spot &spot);

/// The places as the state file holds them.
QByteArray write(const QList<Spot> &spots);
/// The places of a state file; entries that cannot be read (or lie absurdly far away) are
/// left out, and a file that is not such a document gives none.
QList<Spot> read(const QByteArray &bytes);

} // namespace OwlPlace
