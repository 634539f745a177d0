#pragma once

#include <QRect>

// When a fullscreen window sends the owl out of its way.
namespace FullscreenRule {

/// Whether the owl, on the screen with geometry `owlScreen`, steps aside for the active
/// window's fullscreen `area` (both in the toolkit's logical coordinates): the area holds
/// the screen's centre or covers at least half of it. A null area (no fullscreen window)
/// never does.
bool stepsAside(const QRect &area, const QRect &owlScreen);

} // namespace FullscreenRule
