#pragma once

#include <QtGlobal>

// A rectangle in points with the origin at the bottom-left of the primary screen and
// y growing upward. All placement math works in this convention; only screenspace.h
// converts to and from the toolkit's y-down coordinates.
struct Frame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + width; }
    constexpr double minY() const { return y; }
    constexpr double maxY() const { return y + height; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double midY() const { return y + height / 2; }

    friend constexpr bool operator==(const Frame &, const Frame &) = default;
};
