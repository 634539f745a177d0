#pragma once

#include "../platform/frame.h"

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

} // namespace PetGeometry
