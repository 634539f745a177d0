#pragma once

#include "core/geometry/frame.h"

#include <optional>

class QScreen;

// The screens in the bottom-left, y-up convention of Frame.
namespace Screens {

/// The toolkit y just below the primary screen, where Frame's y = 0 lies.
int primaryBottom();
/// A screen's usable area (without panels and docks).
std::optional<Frame> visibleFrame(const QScreen *screen);
/// The primary screen's usable area, if there is a screen at all.
std::optional<Frame> primaryVisibleFrame();

} // namespace Screens
