#include "core/geometry/panelplacement.h"

#include <algorithm>

namespace PanelPlacement {

Frame present(const Frame &panel, const Frame &visible)
{
    // Shrink only, and never below 320 points, even on a tiny usable area.
    const double maxWidth = std::max(320.0, visible.width - 24);
    const double maxHeight = std::max(320.0, visible.height - 24);
    const double width = std::min(panel.width, maxWidth);
    const double height = std::min(panel.height, maxHeight);
    // Centred, then kept 12 points inside; the second clamp wins when both cannot hold,
    // so the title bar (top) stays reachable.
    const double x = std::min(std::max(visible.midX() - width / 2, visible.minX() + 12), visible.maxX() - width - 12);
    const double y = std::min(std::max(visible.midY() - height / 2, visible.minY() + 12), visible.maxY() - height - 12);
    return Frame{x, y, width, height};
}

Frame keptInside(const Frame &panel, const Frame &visible)
{
    if (panel.minX() >= visible.minX() && panel.maxX() <= visible.maxX() && panel.minY() >= visible.minY()
        && panel.maxY() <= visible.maxY())
        return panel;
    const double width = std::min(panel.width, std::max(320.0, visible.width));
    const double height = std::min(panel.height, std::max(320.0, visible.height));
    // The second clamp wins: the title bar (top) and the left edge stay on the screen.
    const double x = std::max(std::min(panel.minX(), visible.maxX() - width), visible.minX());
    const double y = std::min(std::max(panel.maxY(), visible.minY() + height), visible.maxY()) - height;
    return Frame{x, y, width, height};
}

} // namespace PanelPlacement
