/*
 * Scales sizes in proportion and places them in the middle of a rectangle; the whole-number and
 * floating-point versions follow the same steps.
 */
#include "core/geometry/fitting.h"

namespace Fitting {

QSize fittedSize(const QSize &size, const QSize &bounds)
{
    // Qt answers `bounds` for an empty size, which would draw a picture of nothing everywhere.
    if (size.isEmpty() || bounds.isEmpty())
        return QSize(0, 0);
    // 300x200 in 100x100 gives 100x66, the fraction being dropped.
    return size.scaled(bounds, Qt::KeepAspectRatio);
}

QSizeF fittedSize(const QSizeF &size, const QSizeF &bounds)
{
    if (size.isEmpty() || bounds.isEmpty())
        return QSizeF(0, 0);
    return size.scaled(bounds, Qt::KeepAspectRatio);
}

QSize shrunkToFit(const QSize &size, const QSize &bounds)
{
    // Comes before the empty check in fittedSize, so an empty size within the bounds is returned
    // as it is, not as 0x0.
    if (size.width() <= bounds.width() && size.height() <= bounds.height())
        return size;
    return fittedSize(size, bounds);
}

QSizeF shrunkToFit(const QSizeF &size, const QSizeF &bounds)
{
    if (size.width() <= bounds.width() && size.height() <= bounds.height())
        return size;
    return fittedSize(size, bounds);
}

QRectF centred(const QSizeF &size, const QRectF &bounds)
{
    // A width of 40 in bounds from 10 to 110 starts at 40; a width of 140 starts at -10.
    return QRectF(QPointF(bounds.x() + (bounds.width() - size.width()) / 2,
                          bounds.y() + (bounds.height() - size.height()) / 2),
                  size);
}

QRectF fittedRect(const QSizeF &size, const QRectF &bounds)
{
    return centred(fittedSize(size, bounds.size()), bounds);
}

} // namespace Fitting
