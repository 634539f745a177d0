/*
 * Computes where the pet window goes and how large it is, as pure functions on frames that keep no
 * state. y grows upwards, so minY is the bottom edge, on which the window rests. Functions given
 * several visible areas fall back on the primary one when none overlaps the window enough.
 */
#include "petgeometry.h"

#include "../model/settings.h"

#include <algorithm>

namespace PetGeometry {

Frame initialFrame(const std::optional<Frame> &visibleArea)
{
    Frame frame{0, 0, kInitialWidth, kInitialHeight};
    if (visibleArea) {
        frame.x = visibleArea->maxX() - frame.width - kRightMargin;
        frame.y = visibleArea->minY();
    }
    return frame;
}

double clampedPetSize(qint64 requested)
{
    return double(std::clamp(requested, kMinPetSize, kMaxPetSize));
}

Frame resizedFrame(const Frame &current, qint64 requestedSize)
{
    const double w = clampedPetSize(requestedSize);
    const double h = w * kInitialHeight / kInitialWidth;
    // Keeps the bottom edge and the horizontal centre, so the window grows upwards and equally to
    // both sides: from x 100 and width 200, a size of 300 gives x 50.
    return Frame{current.midX() - w / 2, current.minY(), w, h};
}

std::optional<Frame> dockSnapTarget(const Frame &window, const Frame &visible)
{
    // Only the upper side is limited: a window below the area's bottom edge snaps up to it too.
    if (window.minY() > visible.minY() + kSnapDistance)
        return std::nullopt;
    // In an area from 0 to 1000, a window 200 wide at 900 moves to 800. The inner max makes the
    // left edge win when the window is wider than the area.
    const double x = std::min(std::max(window.minX(), visible.minX()),
                              std::max(visible.minX(), visible.maxX() - window.width));
    return Frame{x, visible.minY(), window.width, window.height};
}

Frame keptOnScreen(const Frame &window, const QList<Frame> &visibleAreas, const std::optional<Frame> &primary)
{
    for (const Frame &area : visibleAreas) {
        const double w = std::min(window.maxX(), area.maxX()) - std::max(window.minX(), area.minX());
        const double h = std::min(window.maxY(), area.maxY()) - std::max(window.minY(), area.minY());
        // A quarter of each dimension must lie in one single area; overlaps with several are not
        // added up. A window 280 wide needs 70 there. Without overlap w or h is negative or zero
        // and the test fails.
        if (w >= window.width / 4 && h >= window.height / 4)
            return window;
    }
    const Frame start = initialFrame(primary);
    // Centred where a window of the initial size would be, but keeping its own size.
    return Frame{start.midX() - window.width / 2, start.minY(), window.width, window.height};
}

Frame broughtIntoView(const Frame &window, const QList<Frame> &visibleAreas, const std::optional<Frame> &primary)
{
    std::optional<Frame> target = primary;
    double bestOverlap = 0;
    for (const Frame &area : visibleAreas) {
        const double w = std::min(window.maxX(), area.maxX()) - std::max(window.minX(), area.minX());
        const double h = std::min(window.maxY(), area.maxY()) - std::max(window.minY(), area.minY());
        if (w <= 0 || h <= 0)
            continue;
        if (w >= window.width && h >= window.height)
            return window; // wholly inside this one
        // The largest shared surface wins, and the earlier area on a tie.
        if (w * h > bestOverlap) {
            bestOverlap = w * h;
            target = area;
        }
    }
    if (!target)
        return window;
    // Left and bottom edges win when the window is larger than the area.
    const double x = std::max(target->minX(), std::min(window.minX(), target->maxX() - window.width));
    const double y = std::max(target->minY(), std::min(window.minY(), target->maxY() - window.height));
    return Frame{x, y, window.width, window.height};
}

} // namespace PetGeometry
