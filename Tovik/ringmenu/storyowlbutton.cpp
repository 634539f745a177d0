#include "storyowlbutton.h"

#include "ringlayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

StoryOwlButton::StoryOwlButton(const QImage &owl, QWidget *parent)
    : QAbstractButton(parent)
    , m_owl(owl)
    , m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    const int cycleMs = int(std::lround(RingLayout::kStoryOwlCycleSeconds * 1000));
    m_animation->setStartValue(0);
    m_animation->setEndValue(cycleMs);
    m_animation->setDuration(cycleMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const RingLayout::OwlPose pose = RingLayout::storyOwlPose(value.toInt() / 1000.0);
        m_lift = pose.centreY - RingLayout::kStoryOwlFrame.midY();
        m_rotation = pose.rotation;
        update();
    });
    m_animation->start();
}

void StoryOwlButton::paintEvent(QPaintEvent *)
{
    if (m_owl.isNull())
        return;
    const QRectF owlRect(kMotionMargin, kMotionMargin, width() - 2 * kMotionMargin, height() - 2 * kMotionMargin);
    QSizeF shown = m_owl.deviceIndependentSize();
    shown.scale(owlRect.size(), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Up is negative on screen; a positive rotation in the y-up panel turns counter-clockwise.
    painter.translate(owlRect.center() + QPointF(0, -m_lift));
    painter.rotate(-m_rotation * 180.0 / M_PI);
    if (isDown())
        painter.setOpacity(0.85);
    painter.drawImage(QRectF(QPointF(-shown.width() / 2, -shown.height() / 2), shown), m_owl);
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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border(), 1.0));
    painter.setBrush(background());
    painter.drawEllipse(circle);

    // An arrow pointing up and to the right: a diagonal shaft and a corner-shaped head.
    const QPointF c = circle.center();
    const double r = circle.width() / 2;
    const QPointF tip = c + QPointF(r * 0.42, -r * 0.42);
    const QPointF tail = c + QPointF(-r * 0.38, r * 0.38);
    QPen pen(tint(), std::max(1.4, r * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(tail, tip);
    QPainterPath head;
    head.moveTo(tip + QPointF(-r * 0.5, 0));
    head.lineTo(tip);
    head.lineTo(tip + QPointF(0, r * 0.5));
    painter.drawPath(head);
}
