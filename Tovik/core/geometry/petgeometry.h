#pragma once

#include "core/geometry/frame.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// Where the pet window sits and how large it is, in the bottom-left, y-up convention.
namespace PetGeometry {

inline constexpr double kInitialWidth = 280;
inline constexpr double kInitialHeight = 300;
inline constexpr double kRightMargin = 36;

/// The window frame at construction: bottom-right of the visible area with a right
/// margin of 36, or at the origin when there is no screen.
Frame initialFrame(const std::optional<Frame> &visibleArea);

/// The owl's edge length for a requested size, clamped to 150...520.
double clampedPetSize(qint64 requested);

/// The window frame for a new pet size: the bottom edge and horizontal centre stay,
/// the height is width × 300 / 280.
Frame resizedFrame(const Frame &current, qint64 requestedSize);

/// How far above the bottom of the usable area a dropped window still settles onto it.
inline constexpr double kSnapDistance = 90;

/// Where a window dropped at `window` settles: on the bottom of the usable area `visible`,
/// pulled inside it horizontally, when its bottom edge is at most 90 points above that
/// bottom (or below it). None when it is higher and stays where it was dropped.
std::optional<Frame> bottomSnapTarget(const Frame &window, const Frame &visible);

/// The owl's picture in a window frame: the square as wide as the window, at its bottom.
Frame pictureFrame(const Frame &window);

/// Where a window dropped at `window` goes: when less than a quarter of the owl's picture
/// lies on the usable area `visible`, it is pulled back by the shortest move (summed over
/// both axes) that puts a quarter of it there; otherwise it stays where it is.
Frame pulledBackOnScreen(const Frame &window, const Frame &visible);

/// Where the window goes when the usable area of its screen changes from `before` to
/// `after` (a panel reserves a strip, the screen changes size): resting on the old bottom
/// it rests on the new one; an edge that was inside the old area but lies outside the new
/// one comes back inside; anything else stays, so a window hung over an edge on purpose
/// keeps hanging there.
Frame followedUsableArea(const Frame &window, const Frame &before, const Frame &after);

/// Where the window goes when the screens change: it stays where it is while enough of it
/// (a quarter of its width and height) lies on some screen's usable area, and otherwise
/// returns to its starting corner on the primary screen, keeping its size. With no screen
/// at all it stays where it is.
Frame keptOnScreen(const Frame &window, const QList<Frame> &visibleAreas, const std::optional<Frame> &primary);

/// Where the window goes when the user asks for the owl again: it stays while it lies
/// wholly on one usable area, and is otherwise moved the least distance into the area it
/// overlaps most (the primary one when it overlaps none), keeping its size.
Frame broughtIntoView(const Frame &window, const QList<Frame> &visibleAreas, const std::optional<Frame> &primary);

} // namespace PetGeometry
