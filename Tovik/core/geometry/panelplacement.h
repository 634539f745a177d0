#pragma once

#include "core/geometry/frame.h"

// Where a panel window goes when it is presented (bottom-left origin, y up).
namespace PanelPlacement {

/// The panel's new frame (title bar included): shrunk to fit `visible` less 12 points on each
/// side (never below 320 × 320, never enlarged), then centred in `visible` and kept 12 points
/// inside it where it fits, the top and right edges winning when it does not.
Frame present(const Frame &panel, const Frame &visible);

/// Where an open panel goes when the screens change under it: where it is while it lies wholly
/// inside `visible`; otherwise moved the least distance inside it, first shrunk to fit (never
/// below 320 × 320), the top and left edges winning where it cannot fit.
Frame keptInside(const Frame &panel, const Frame &visible);

} // namespace PanelPlacement
