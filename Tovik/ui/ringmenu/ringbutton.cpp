/*
 * Paints a picture button in one of two ways. With a compositor the picture is drawn directly at
 * its opacity; without one, a cached opaque rendering is copied and tinted to stand for the
 * dimming. The cache is rebuilt during painting, when the button's size or pixel ratio no longer
 * matches it.
 */
#include "ui/ringmenu/ringbutton.h"

#include "ui/art/alphashape.h"
#include "core/geometry/fitting.h"

#include <QPainter>

RingButton::RingButton(const QImage &picture, QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(picture)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void RingButton::setOpacity(double opacity)
{
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

void RingButton::setComposited(bool composited, const QColor &dimColor)
{
    m_dimColor = dimColor;
    if (composited == m_composited)
        return;
    m_composited = composited;
    m_opaque = QImage();
    update();
}

QRectF RingButton::pictureRect() const
{
    const QRectF bounds(rect());
    return Fitting::centred(Fitting::shrunkToFit(m_picture.deviceIndependentSize(), bounds.size()), bounds);
}

QImage RingButton::opaquePicture(qreal ratio)
{
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // A resize or a change of screen shows up here as a mismatch: a 40 by 40 button at ratio 1.5
    // needs 60 by 60 pixels.
    if (m_opaque.size() != pixels || !qFuzzyCompare(m_opaque.devicePixelRatio(), ratio)) {
        QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect(), m_picture);
        painter.end();
        m_opaque = paintedOpaque(drawn);
    }
    return m_opaque;
}

void RingButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    const double opacity = m_opacity * (isDown() ? 0.85 : 1.0);
    QPainter painter(this);
    if (m_composited) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity);
        painter.drawImage(pictureRect(), m_picture);
        return;
    }
    // Half-transparent, the picture would be darkened over black, and cut away entirely
    // once dimmed below half: it stays opaque and is mixed towards the dim colour.
    QImage shown = opaquePicture(devicePixelRatioF());
    if (opacity < 1.0) {
        // Painting on this copy detaches it from the cached image, which stays undimmed for the
        // next repaint.
        QPainter mix(&shown);
        // Source-atop keeps the alpha already there, so the tint leaves transparent pixels clear.
        mix.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor dim = m_dimColor.isValid() ? m_dimColor : QColor(Qt::black);
        // An opacity of 0.4 becomes 0.34 while pressed, so the dim colour goes on at 0.66.
        dim.setAlphaF(float(1.0 - opacity));
        mix.fillRect(QRectF(QPointF(), shown.deviceIndependentSize()), dim);
    }
    painter.drawImage(QPointF(0, 0), shown);
}
