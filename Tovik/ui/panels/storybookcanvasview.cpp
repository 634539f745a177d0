#include "ui/panels/storybookcanvasview.h"

#include "ui/panels/storybookpalette.h"

#include <QPainter>
#include <QPainterPath>

StorybookCanvasView::StorybookCanvasView(QWidget *parent)
    : QWidget(parent)
{
    // Paints every pixel itself: nothing behind needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StorybookCanvasView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.fillRect(bounds, Storybook::parchment());

    // A 1-point line centred on the inset rectangle.
    painter.setPen(QPen(Storybook::borderInk(), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(9, 9, -9, -9), 12, 12);

    // Near the top-left and bottom-right corners, whatever the size (y grows down here).
    painter.setPen(Qt::NoPen);
    painter.setBrush(Storybook::dotInk());
    for (const QPointF centre : {QPointF(24, 28), QPointF(bounds.width() - 24, bounds.height() - 26)})
        painter.drawEllipse(centre, 2.0, 2.0);
}
