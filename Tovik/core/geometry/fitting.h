#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

// Fitting a picture into a place: the largest size of the same proportions, centred. Every
// view that draws art and the decoder that reads it at a size share these, so a picture is
// never placed in one spot and cut or hit-tested in another.
namespace Fitting {

/// The largest size with the proportions of `size` inside `bounds` (larger or smaller than
/// `size`, rounded down to whole units); empty when either is empty.
QSize fittedSize(const QSize &size, const QSize &bounds);
QSizeF fittedSize(const QSizeF &size, const QSizeF &bounds);

/// `size` itself when it lies within `bounds`, else fittedSize: pictures are made smaller to
/// fit, never larger.
QSize shrunkToFit(const QSize &size, const QSize &bounds);
QSizeF shrunkToFit(const QSizeF &size, const QSizeF &bounds);

/// A rectangle of `size` centred in `bounds` (sticking out evenly when larger).
QRectF centred(const QSizeF &size, const QRectF &bounds);

/// `size` fitted into `bounds` and centred there: where a picture is drawn to fill a place
/// without being cut or stretched.
QRectF fittedRect(const QSizeF &size, const QRectF &bounds);

} // namespace Fitting
