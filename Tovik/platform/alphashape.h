#pragma once

#include <QImage>
#include <QRegion>

/// The region, in logical pixels, of an image's pixels whose alpha reaches `threshold`.
/// A logical pixel belongs to it when any of its device pixels does, so anti-aliased
/// edges stay inside. `offset` moves the region into the caller's coordinates.
QRegion alphaShape(const QImage &image, int threshold, QPoint offset = {});
