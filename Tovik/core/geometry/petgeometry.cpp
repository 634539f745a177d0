#include "core/geometry/petgeometry.h"

#include "core/settings/settingslimits.h"

#include <algorithm>
#include <cmath>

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
    return double(SettingsLimits::kPetSize.clamped(requested));
}

Frame resizedFrame(const Frame &current, qint64 requestedSize)
{
    const double w = clampedPetSize(requestedSize);
    const double h = w * kInitialHeight / kInitialWidth;
    return Frame{current.midX() - w / 2, current.minY(), w, h};
}

std::optional<Frame> bottomSnapTarget(const Frame &window, const Frame &visible)
{
    if (window.minY() > visible.minY() + kSnapDistance)
        return std::nullopt;
    const double x = std::min(std::max(window.minX(), visible.minX()),
                              std::max(visible.minX(), visible.maxX() - window.width));
    return Frame{x, visible.minY(), window.width, window.height};
}

Frame pictureFrame(const Frame &window)
{
    return Frame{window.x, window.y, window.width, window.width};
}

namespace {

// How much of [start, start + length) lies in [lo, hi).
double overlap(double start, double length, double lo, double hi)
{
    return std::max(0.0, std::min(start + length, hi) - std::max(start, lo));
}

// Moves [start, start + length) toward [lo, hi) until `wanted` of it lies inside, coming in
// from the side it sticks out on.
double movedToOverlap(double start, double length, double lo, double hi, double wanted)
{
    if (overlap(start, length, lo, hi) >= wanted)
        return start;
    return start < lo ? lo + wanted - length : hi - wanted;
}

} // namespace

Frame pulledBackOnScreen(const Frame &window, const Frame &visible)
{
    const Frame picture = pictureFrame(window);
    const double edge = picture.width;
    const double needed = edge * edge / 4;
    const double ox = overlap(picture.x, edge, visible.minX(), visible.maxX());
    const double oy = overlap(picture.y, edge, visible.minY(), visible.maxY());
    if (edge <= 0 || ox * oy >= needed)
        return window;
    const double maxX = std::min(edge, visible.width);
    const double maxY = std::min(edge, visible.height);
    double wantX = 0;
    double wantY = 0;
    if (maxX * maxY < needed) {
        // An area too small for a quarter of the owl: as much of it as fits.
        wantX = maxX;
        wantY = maxY;
    } else if (ox >= edge / 2) {
        // Along x · y = needed, with x ≥ ox and y ≥ oy, x + y is least here.
        wantX = ox;
        wantY = std::min(maxY, needed / ox);
    } else if (oy >= edge / 2) {
        wantX = std::min(maxX, needed / oy);
        wantY = oy;
    } else {
        wantX = std::min(maxX, edge / 2);
        wantY = std::min(maxY, needed / wantX);
    }
    Frame moved = window;
    moved.x = movedToOverlap(picture.x, edge, visible.minX(), visible.maxX(), wantX);
    moved.y = movedToOverlap(picture.y, edge, visible.minY(), visible.maxY(), wantY);
    return moved;
}

Frame followedUsableArea(const Frame &window, const Frame &before, const Frame &after)
{
    // Half a point: frames converted from whole toolkit pixels still count as touching.
    constexpr double kTouching = 0.5;
    Frame moved = window;
    if (window.maxX() <= before.maxX() + kTouching && window.maxX() > after.maxX())
        moved.x = after.maxX() - window.width;
    if (window.minX() >= before.minX() - kTouching && window.minX() < after.minX())
        moved.x = after.minX(); // the left edge wins in an area narrower than the window
    if (window.maxY() <= before.maxY() + kTouching && window.maxY() > after.maxY())
        moved.y = after.maxY() - window.height;
    const bool onOldBottom = std::abs(window.minY() - before.minY()) <= kTouching;
    if (onOldBottom || (window.minY() >= before.minY() && window.minY() < after.minY()))
        moved.y = after.minY(); // the bottom wins: the owl stands on it
    return moved;
}

Frame keptOnScreen(const Frame &window, const QList<Frame> &visibleAreas, const std::optional<Frame> &primary)
{
    // No screen at all (the last monitor unplugged, a display asleep): nowhere is better
    // than where it was, where it shows again when the screen comes back.
    if (visibleAreas.isEmpty())
        return window;
    for (const Frame &area : visibleAreas) {
        const double w = std::min(window.maxX(), area.maxX()) - std::max(window.minX(), area.minX());
        const double h = std::min(window.maxY(), area.maxY()) - std::max(window.minY(), area.minY());
        if (w >= window.width / 4 && h >= window.height / 4)
            return window;
    }
    const Frame start = initialFrame(primary);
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
