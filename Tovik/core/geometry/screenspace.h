#pragma once

#include "core/geometry/frame.h"

#include <QRect>

// Conversion between the toolkit's global y-down coordinates and the bottom-left,
// y-up convention of Frame. `primaryBottom` is the toolkit y just below the primary
// screen (its geometry's y + height), where Frame's y = 0 lies.
namespace ScreenSpace {

/// The toolkit rectangle of a frame; the bottom edge is rounded first so it stays exact.
QRect toToolkit(const Frame &frame, int primaryBottom);
/// The frame of a toolkit rectangle.
Frame fromToolkit(const QRect &rect, int primaryBottom);

} // namespace ScreenSpace
