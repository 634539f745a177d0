#pragma once

#include <QImage>
#include <QRegion>

/// The region, in logical pixels, of an image's pixels whose alpha reaches `threshold`.
/// A logical pixel belongs to it when any of its device pixels does, so anti-aliased
/// edges stay inside. `offset` moves the region into the caller's coordinates.
QRegion alphaShape(const QImage &image, int threshold, QPoint offset = {});

/// The image with every pixel that has any coverage made opaque in its own colour, and the
/// rest left clear: where nothing composes a window with what lies below, a soft edge would
/// otherwise show darkened over black. The window's shape then decides which pixels show.
QImage paintedOpaque(const QImage &image);
