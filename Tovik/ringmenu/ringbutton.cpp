/*
 * Draws a picture centred in the button, dimmed by the button's opacity and further while it is
 * held down.
 */
#include "ringbutton.h"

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

void RingButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    const QSizeF natural = m_picture.deviceIndependentSize();
    QSizeF shown = natural;
    // Shrinks only: a 100 by 50 picture in a 60 by 60 button becomes 60 by 30, 15 from the top.
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The two factors multiply, so a button at 0.5 shows at 0.425 while pressed.
    painter.setOpacity(m_opacity * (isDown() ? 0.85 : 1.0));
    painter.drawImage(target, m_picture);
}
