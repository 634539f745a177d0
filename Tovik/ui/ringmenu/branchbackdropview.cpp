#include "ui/ringmenu/branchbackdropview.h"

#include "ui/art/alphashape.h"
#include "core/geometry/ringlayout.h"
#include "ui/ringmenu/ringmenuart.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

BranchBackdropView::BranchBackdropView(const QImage &branch, QWidget *parent)
    : QWidget(parent)
    , m_branch(branch)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents); // presses fall through to the panel
}

void BranchBackdropView::shareWith(std::shared_ptr<const RingMenuArt> art)
{
    m_art = std::move(art);
}

QColor BranchBackdropView::cordColor()
{
    return QColor::fromRgbF(0.79f, 0.70f, 0.55f, 0.72f);
}

void BranchBackdropView::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    m_prepared = QImage();
    update();
}

void BranchBackdropView::resizeEvent(QResizeEvent *)
{
    m_prepared = QImage();
}

void BranchBackdropView::paintBackdrop(QImage &image) const
{
    if (m_branch.isNull())
        return;
    const qreal ratio = image.devicePixelRatio();
    const QRectF target = RingLayout::toWidget(RingLayout::branchFrame(width()), height());
    // Stretched to the destination, aspect ratio not kept; scaled once, drawn unscaled.
    const QSize pixels = (target.size() * ratio).toSize();
    QImage scaled = m_branch;
    if (scaled.size() != pixels)
        scaled = m_branch.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!qFuzzyCompare(scaled.devicePixelRatio(), ratio))
        scaled.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.drawImage(target.topLeft(), scaled);

    QColor cord = cordColor();
    if (!m_composited) {
        // Anti-aliased or half-transparent pixels would be cut away into broken dashes.
        cord.setAlphaF(1.0f);
    }
    painter.setRenderHint(QPainter::Antialiasing, m_composited);
    painter.setPen(QPen(cord, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    for (const RingLayout::Cord &whole : RingLayout::cords()) {
        // A cord hangs from where it last leaves the branch picture: an anchor above the
        // drawn wood would otherwise leave a loose end floating over it.
        double start = 0;
        for (int i = 200; i > 0; --i) {
            const QPointF p = RingLayout::toWidget(RingLayout::pointAt(whole, i / 200.0), height());
            const QPoint pixel = ((p - target.topLeft()) * ratio).toPoint();
            if (scaled.valid(pixel) && qAlpha(scaled.pixel(pixel)) >= 128) {
                start = i / 200.0;
                break;
            }
        }
        const RingLayout::Cord c = start > 0 ? RingLayout::tail(whole, start) : whole;
        QPainterPath path(RingLayout::toWidget(c.from, height()));
        path.cubicTo(RingLayout::toWidget(c.control1, height()), RingLayout::toWidget(c.control2, height()),
                     RingLayout::toWidget(c.to, height()));
        painter.drawPath(path);
    }
}

void BranchBackdropView::paintEvent(QPaintEvent *event)
{
    if (m_branch.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_prepared.size() != pixels || !qFuzzyCompare(m_prepared.devicePixelRatio(), ratio)) {
        const auto paint = [&] {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            paintBackdrop(image);
            // Without a compositor soft edges would show darkened over black.
            return m_composited ? image : paintedOpaque(image);
        };
        if (m_art) {
            m_prepared = m_art->prepared(RingMenuArt::BackdropKey{pixels, ratio, m_composited}, paint);
        } else {
            m_prepared = paint();
        }
    }
    // Only the part asked for: the moving owl repaints a small piece many times.
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(QRectF(area), m_prepared, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}
