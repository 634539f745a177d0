/*
 * Draws two buttons, an owl that moves and a still badge, each from an image kept until its pixel
 * size or the device pixel ratio changes. The animation reports milliseconds to poseChanged, which
 * rounds the pose to device-pixel steps and asks for a repaint only when a step changed.
 * paintEvent draws from those stored steps rather than the exact pose, so the screen shows just
 * what the next comparison is made against.
 */
#include "storyowlbutton.h"

#include "ringlayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The owl's pose in whole steps of a device pixel: its lift, and its rotation measured by
// how far it moves the owl's farthest corner.
int liftStep(double lift, qreal ratio)
{
    return int(std::lround(lift * ratio));
}

int rotationStep(double rotation, double radius, qreal ratio)
{
    // Angle times radius is the length of the arc the corner travels: 0.02 radians at radius 50
    // and ratio 2 gives step 2.
    return int(std::lround(rotation * radius * ratio));
}

} // namespace

StoryOwlButton::StoryOwlButton(const QImage &owl, QWidget *parent)
    : QAbstractButton(parent)
    , m_owl(owl)
    , m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    const int cycleMs = int(std::lround(RingLayout::kStoryOwlCycleSeconds * 1000));
    // Running from 0 to cycleMs in cycleMs makes the value the time within the cycle, in
    // milliseconds.
    m_animation->setStartValue(0);
    m_animation->setEndValue(cycleMs);
    m_animation->setDuration(cycleMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { poseChanged(value.toInt()); });
    m_animation->start();
}

void StoryOwlButton::poseChanged(int milliseconds)
{
    const RingLayout::OwlPose pose = RingLayout::storyOwlPose(milliseconds / 1000.0);
    // Measured upwards from the frame's middle, as y grows upwards in the layout.
    m_lift = pose.centreY - RingLayout::kStoryOwlFrame.midY();
    m_rotation = pose.rotation;
    // Most animation steps move the owl by less than a device pixel: nothing to draw.
    const qreal ratio = devicePixelRatioF();
    const QRect owl = owlRect();
    const double radius = std::hypot(owl.width(), owl.height()) / 2;
    const int lift = liftStep(m_lift, ratio);
    const int turn = rotationStep(m_rotation, radius, ratio);
    if (lift == m_drawnLiftStep && turn == m_drawnRotationStep)
        return;
    m_drawnLiftStep = lift;
    m_drawnRotationStep = turn;
    ++m_redraws;
    update();
}

void StoryOwlButton::rest()
{
    m_animation->stop();
    m_animation->setCurrentTime(0); // stopped, it no longer reports: set the pose itself
    poseChanged(0);
}

void StoryOwlButton::move()
{
    if (m_animation->state() == QAbstractAnimation::Running)
        return;
    // From stopped, the cycle begins at time 0, the pose rest() left, so the owl does not jump.
    m_animation->start();
}

QRect StoryOwlButton::owlRect() const
{
    return rect().adjusted(kMotionMargin, kMotionMargin, -kMotionMargin, -kMotionMargin);
}

bool StoryOwlButton::hitButton(const QPoint &pos) const
{
    // The area stays at the resting place whatever the pose, and presses in the motion margin do
    // not count.
    return owlRect().contains(pos);
}

void StoryOwlButton::paintEvent(QPaintEvent *)
{
    if (m_owl.isNull())
        return;
    const QRectF owl = owlRect();
    const qreal ratio = devicePixelRatioF();
    QSizeF shown = m_owl.deviceIndependentSize();
    // Unlike a RingButton's picture, the owl is also enlarged to fill its area.
    shown.scale(owl.size(), Qt::KeepAspectRatio);
    const QSize pixels = (shown * ratio).toSize();
    if (m_prepared.size() != pixels || !qFuzzyCompare(m_prepared.devicePixelRatio(), ratio)) {
        m_prepared = m_owl.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_prepared.setDevicePixelRatio(ratio);
    }
    const double radius = std::hypot(owl.width(), owl.height()) / 2;
    const double lift = m_drawnLiftStep / ratio;
    // Undoes rotationStep: step 2 at radius 50 and ratio 2 is 0.02 radians again.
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
    // Centred on the translated origin, so that the rotation turns the owl about its own middle.
    painter.drawImage(QPointF(-shown.width() / 2, -shown.height() / 2), m_prepared);
}

WebsiteBadge::WebsiteBadge(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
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
        // A new QImage's pixels are uninitialised, and the corners outside the circle are never
        // painted.
        m_prepared.fill(Qt::transparent);
        QPainter painter(&m_prepared);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border is centred on the circle's edge: without the half-point inset its outer half
        // would be cut off.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(border(), 1.0));
        painter.setBrush(background());
        painter.drawEllipse(circle);

        // An arrow pointing up and to the right: a diagonal shaft and a corner-shaped head.
        const QPointF c = circle.center();
        const double r = circle.width() / 2;
        const QPointF tip = c + QPointF(r * 0.42, -r * 0.42);
        const QPointF tail = c + QPointF(-r * 0.38, r * 0.38);
        // The stroke grows with the badge but never gets thinner than 1.4, which takes over below
        // a radius of 7.
        QPen pen(tint(), std::max(1.4, r * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        // Otherwise drawPath would fill the corner of the head with the background colour set for
        // the circle.
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(tail, tip);
        QPainterPath head;
        head.moveTo(tip + QPointF(-r * 0.5, 0));
        head.lineTo(tip);
        head.lineTo(tip + QPointF(0, r * 0.5));
        painter.drawPath(head);
    }
    QPainter(this).drawImage(QPointF(0, 0), m_prepared);
}
