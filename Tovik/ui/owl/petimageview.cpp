/*
 * Keeps three things in step: the source image, a copy fitted to the view's device pixels, and the
 * region its visible pixels cover. A new image, size, threshold or pixel ratio leads to prepare(),
 * which renews the copy and takes the region from a cache or computes it. Painting then only draws
 * the copy.
 */
#include "ui/owl/petimageview.h"

#include "ui/art/alphashape.h"
#include "core/geometry/fitting.h"
#include "ui/desktop/paintmarks.h"

#include <QPainter>

#include <utility>

PetImageView::PetImageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PetImageView::setImage(const QImage &image)
{
    // Images sharing the same data have the same cache key, so setting the current frame again
    // costs no scaling or repaint.
    if (image.cacheKey() == m_source.cacheKey() && !image.isNull())
        return;
    m_source = image;
    prepare();
    update();
}

void PetImageView::setShapeThreshold(int alpha)
{
    if (alpha == m_shapeThreshold)
        return;
    m_shapeThreshold = alpha;
    // The cache is keyed by image alone, so shapes cut at the old threshold must go before
    // prepare() looks one up.
    m_shapes.clear();
    prepare();
}

void PetImageView::prepare()
{
    const qreal ratio = devicePixelRatioF();
    if (size() != m_preparedFor || !qFuzzyCompare(ratio, m_preparedRatio)) {
        m_shapes.clear();
        m_preparedFor = size();
        m_preparedRatio = ratio;
    }
    if (m_source.isNull() || width() <= 0 || height() <= 0) {
        m_prepared = QImage();
    } else {
        // A view 100 wide at ratio 1.5 gives a target 150 pixels wide.
        const QSize target = (QSizeF(size()) * ratio).toSize();
        const QSize fitted = Fitting::fittedSize(m_source.size(), target);
        if (fitted == m_source.size()) {
            m_prepared = m_source;
        } else {
            m_prepared = m_source.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            ++m_scalings;
        }
        // This can detach the copy from m_source and change its cache key, which is why shapes are
        // stored under the source's key.
        m_prepared.setDevicePixelRatio(ratio);
    }

    QRegion shape;
    if (!m_prepared.isNull()) {
        const auto known = m_shapes.constFind(m_source.cacheKey());
        if (known != m_shapes.cend()) {
            shape = *known;
        } else {
            shape = alphaShape(m_prepared, m_shapeThreshold, preparedOrigin());
            m_shapes.insert(m_source.cacheKey(), shape);
        }
    }
    if (shape != m_shape) {
        // Stored before the signal, so a slot reading visibleRegion() gets the new shape.
        m_shape = shape;
        Q_EMIT shapeChanged();
    }
}

QPoint PetImageView::preparedOrigin() const
{
    // Whole pixels: the shape is cut where the frame is painted, not half a pixel beside it.
    const QPointF centred = Fitting::centred(m_prepared.deviceIndependentSize(), QRectF(rect())).topLeft();
    return QPoint(int(centred.x()), int(centred.y()));
}

void PetImageView::paintEvent(QPaintEvent *)
{
    if (m_prepared.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(preparedOrigin(), m_prepared);
    if (!std::exchange(m_painted, true)) {
        if (PaintMarks::enabled())
            PaintMarks::markAfterPaint("owl-painted");
        Q_EMIT firstFramePainted();
    }
}

void PetImageView::resizeEvent(QResizeEvent *)
{
    prepare();
}

void PetImageView::screenChanged()
{
    prepare();
    update();
}
