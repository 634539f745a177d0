/*
 * Converts by flipping y about primaryBottom, rounding to whole pixels only on the way to the
 * toolkit.
 */
#include "core/geometry/screenspace.h"

#include <cmath>

namespace ScreenSpace {

QRect toToolkit(const Frame &frame, int primaryBottom)
{
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    const int left = static_cast<int>(std::lround(frame.x));
    const int bottom = primaryBottom - static_cast<int>(std::lround(frame.y));
    return QRect(left, bottom - height, width, height);
}

Frame fromToolkit(const QRect &rect, int primaryBottom)
{
    // Adds y and height because QRect::bottom() is one less than the edge meant here.
    return Frame{double(rect.x()), double(primaryBottom - (rect.y() + rect.height())),
                 double(rect.width()), double(rect.height())};
}

} // namespace ScreenSpace
