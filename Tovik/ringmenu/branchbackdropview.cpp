/*
 * Paints the branch stretched over the frame RingLayout gives for the current width, then strokes
 * each cord as a cubic curve over it. Both are converted to widget coordinates with the widget's
 * height, so the branch and cords stay aligned when the size changes.
 */
#include "branchbackdropview.h"

#include "ringlayout.h"

#include <QPainter>
#include <QPainterPath>

BranchBackdropView::BranchBackdropView(const QImage &branch, QWidget *parent)
    : QWidget(parent)
    , m_branch(branch)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents); // presses fall through to the panel
}

QColor BranchBackdropView::cordColor()
{
    return QColor::fromRgbF(0.79f, 0.70f, 0.55f, 0.72f);
}

void BranchBackdropView::resizeEvent(QResizeEvent *)
{
    // Only drops the scaled copy: the next paint makes a new one, so several resizes before a
    // paint cost one scaling.
    m_scaled = QImage();
}

void BranchBackdropView::paintEvent(QPaintEvent *)
{
    if (m_branch.isNull())
        return;
    const QRectF target = RingLayout::toWidget(RingLayout::branchFrame(width()), height());
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (target.size() * ratio).toSize();
    if (m_scaled.size() != pixels) {
        // Stretched to the destination, aspect ratio not kept.
        m_scaled = m_branch.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Tells the painter the image is in device pixels: at ratio 2, 400 by 100 pixels cover a
        // target of 200 by 50.
        m_scaled.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(target.topLeft(), m_scaled);

    painter.setPen(QPen(cordColor(), 1.0));
    painter.setBrush(Qt::NoBrush);
    for (const RingLayout::Cord &cord : RingLayout::cords()) {
        QPainterPath path(RingLayout::toWidget(cord.from, height()));
        path.cubicTo(RingLayout::toWidget(cord.control1, height()), RingLayout::toWidget(cord.control2, height()),
                     RingLayout::toWidget(cord.to, height()));
        painter.drawPath(path);
    }
}
