/*
 * Draws the two picture buttons that open the story website: an owl that sways on a timer and a
 * round badge with an arrow. The owl's motion is quantised to whole device-pixel steps; a
 * single-shot timer sleeps until the next step differs, then updates the pose and arms itself
 * again. Painting works from the stored steps and from images cached per size and pixel ratio, so
 * a repaint rarely scales anything. Both buttons switch to an opaque rendering when there is no
 * compositor.
 */
#include "ui/ringmenu/storyowlbutton.h"

#include "ui/art/alphashape.h"
#include "core/geometry/fitting.h"
#include "core/geometry/ringlayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

// Rounded, not truncated, since the product of seconds and 1000 may land just below a whole
// number.
const int kCycleMs = int(std::lround(RingLayout::kStoryOwlCycleSeconds * 1000));
// How finely the motion is searched for its next visible change, and how far ahead at most.
constexpr int kLookStepMs = 8;
constexpr int kLookAheadMs = 1000;

} // namespace

StoryOwlButton::StoryOwlButton(const QImage &owl, QWidget *parent)
    : QAbstractButton(parent)
    , m_owl(owl)
    , m_wake(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_wake->setSingleShot(true);
    connect(m_wake, &QTimer::timeout, this, &StoryOwlButton::wake);
    move();
}

StoryOwlButton::Steps StoryOwlButton::stepsAt(int milliseconds) const
{
    // The pose in whole device pixels: the lift, and the rotation measured by how far it
    // moves the owl's farthest corner.
    const RingLayout::OwlPose pose = RingLayout::storyOwlPose(milliseconds / 1000.0);
    const qreal ratio = devicePixelRatioF();
    const QRect owl = owlRect();
    const double radius = std::hypot(owl.width(), owl.height()) / 2;
    const double lift = pose.centreY - RingLayout::kStoryOwlFrame.midY();
    return Steps{int(std::lround(lift * ratio)), int(std::lround(pose.rotation * radius * ratio))};
}

void StoryOwlButton::setMotionTime(int milliseconds)
{
    const RingLayout::OwlPose pose = RingLayout::storyOwlPose(milliseconds / 1000.0);
    m_lift = pose.centreY - RingLayout::kStoryOwlFrame.midY();
    m_rotation = pose.rotation;
    const Steps steps = stepsAt(milliseconds);
    // Poses that round to the same steps would paint the same picture, so they cost no repaint.
    if (steps == Steps{m_drawnLiftStep, m_drawnRotationStep})
        return;
    m_drawnLiftStep = steps.lift;
    m_drawnRotationStep = steps.turn;
    ++m_redraws;
    update();
}

// The result is between 8 and 1000, so the timer is never armed with zero and cannot spin.
int StoryOwlButton::nextRedrawAfter(int milliseconds) const
{
    const Steps now = stepsAt(milliseconds);
    for (int ahead = kLookStepMs; ahead < kLookAheadMs; ahead += kLookStepMs) {
        if (!(stepsAt(milliseconds + ahead) == now))
            return ahead;
    }
    // Nothing changes within reach: wake then anyway and search again from there.
    return kLookAheadMs;
}

void StoryOwlButton::wake()
{
    // The pose comes from the clock, not from adding up intervals, so a late timer skips ahead and
    // the motion keeps its pace.
    const int now = int(m_clock.elapsed() % kCycleMs);
    setMotionTime(now);
    m_wake->start(nextRedrawAfter(now));
}

bool StoryOwlButton::isMoving() const
{
    return m_wake->isActive();
}

// The timer stops first; setting the pose does not arm it again, so the owl stays in its starting
// pose until move() is called.
void StoryOwlButton::rest()
{
    m_wake->stop();
    setMotionTime(0);
}

void StoryOwlButton::move()
{
    // A second call while moving must not restart the clock, or the owl would jump back to its
    // starting pose.
    if (isMoving())
        return;
    m_clock.start();
    setMotionTime(0);
    m_wake->start(nextRedrawAfter(0));
}

// Undoes the margin by which the menu window enlarges the button's geometry, giving the owl's
// frame at rest.
QRect StoryOwlButton::owlRect() const
{
    return rect().adjusted(kMotionMargin, kMotionMargin, -kMotionMargin, -kMotionMargin);
}

bool StoryOwlButton::hitButton(const QPoint &pos) const
{
    // Clicks count in the resting frame, which does not follow the sway; the margin around it
    // takes none.
    return owlRect().contains(pos);
}

void StoryOwlButton::paintEvent(QPaintEvent *)
{
    if (m_owl.isNull())
        return;
    const QRectF owl = owlRect();
    const qreal ratio = devicePixelRatioF();
    const QSizeF shown = Fitting::fittedSize(m_owl.deviceIndependentSize(), owl.size());
    const QSize pixels = (shown * ratio).toSize();
    if (m_prepared.size() != pixels || !qFuzzyCompare(m_prepared.devicePixelRatio(), ratio)) {
        // The size is already fitted. Keeping the aspect ratio here could yield an image a pixel
        // smaller than asked for, and the size test above would then fail on every repaint.
        m_prepared = m_owl.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_prepared.setDevicePixelRatio(ratio);
        // Made from the image just replaced, so it has to be rebuilt too.
        m_preparedOpaque = QImage();
    }
    if (!m_composited && m_preparedOpaque.isNull())
        m_preparedOpaque = paintedOpaque(m_prepared);
    const double radius = std::hypot(owl.width(), owl.height()) / 2;
    const double lift = m_drawnLiftStep / ratio;
    // Inverts stepsAt(), so the radius must be computed the same way there: 1 step at radius 50
    // and ratio 2 is 0.01 radians.
    const double rotation = m_drawnRotationStep / (radius * ratio);
    QPainter painter(this);
    // Up is negative on screen; a positive rotation in the y-up panel turns counter-clockwise.
    painter.translate(owl.center() + QPointF(0, -lift));
    if (m_drawnRotationStep != 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.rotate(-rotation * 180.0 / M_PI);
    }
    if (isDown())
        painter.setOpacity(0.85);
    painter.drawImage(QPointF(-shown.width() / 2, -shown.height() / 2), m_composited ? m_prepared : m_preparedOpaque);
}

void StoryOwlButton::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    update();
}

WebsiteBadge::WebsiteBadge(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void WebsiteBadge::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    // Only one image is kept here, smooth or opaque, so it is dropped to make the next paint
    // redraw it; the owl keeps both.
    m_prepared = QImage();
    update();
}

QColor WebsiteBadge::tint()
{
    return QColor::fromRgbF(0.31f, 0.34f, 0.49f, 1.0f);
}

QColor WebsiteBadge::background()
{
    return QColor::fromRgbF(0.95f, 0.88f, 0.73f, 1.0f);
}

QColor WebsiteBadge::border()
{
    return QColor::fromRgbF(0.51f, 0.42f, 0.32f, 0.9f);
}

void WebsiteBadge::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_prepared.size() != pixels || !qFuzzyCompare(m_prepared.devicePixelRatio(), ratio)) {
        m_prepared = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_prepared.setDevicePixelRatio(ratio);
        m_prepared.fill(Qt::transparent);
        QPainter painter(&m_prepared);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the pen's width, so that the border stays inside the widget: 20 wide, the
        // circle runs from 0.5 to 19.5 and its stroke from 0 to 20.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(border(), 1.0));
        painter.setBrush(background());
        painter.drawEllipse(circle);

        // An arrow pointing up and to the right: a diagonal shaft and a corner-shaped head.
        const QPointF c = circle.center();
        const double r = circle.width() / 2;
        const QPointF tip = c + QPointF(r * 0.42, -r * 0.42);
        const QPointF tail = c + QPointF(-r * 0.38, r * 0.38);
        // The minimum of 1.4 keeps the arrow readable on a badge with a radius below 7.
        QPen pen(tint(), std::max(1.4, r * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(tail, tip);
        QPainterPath head;
        head.moveTo(tip + QPointF(-r * 0.5, 0));
        head.lineTo(tip);
        head.lineTo(tip + QPointF(0, r * 0.5));
        painter.drawPath(head);
        // The painter must let go of the image before it is replaced below.
        painter.end();
        if (!m_composited)
            m_prepared = paintedOpaque(m_prepared);
    }
    QPainter(this).drawImage(QPointF(0, 0), m_prepared);
}
