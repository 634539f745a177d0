#pragma once

#include <QAbstractButton>
#include <QImage>

class QVariantAnimation;

// The night owl in the middle of the ring menu: a button that gently bobs and rocks for as
// long as it exists. The widget is larger than the owl so the motion is never clipped.
class StoryOwlButton : public QAbstractButton {
    Q_OBJECT
public:
    /// Room around the owl for its motion, in points.
    static constexpr int kMotionMargin = 8;

    /// An owl button showing `owl`; its animation starts at once.
    explicit StoryOwlButton(const QImage &owl, QWidget *parent = nullptr);

    /// The animation, so that tests can sample it at a given time.
    QVariantAnimation *animation() const { return m_animation; }
    /// How far above its resting place the owl is drawn now (points) and its rotation (radians,
    /// positive counter-clockwise as seen on screen).
    double lift() const { return m_lift; }
    double rotation() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_owl;
    QVariantAnimation *m_animation;
    double m_lift = 0;
    double m_rotation = 0;
};

// The small cream badge with an arrow at the owl's top-right: it marks the owl as a link.
class WebsiteBadge : public QAbstractButton {
    Q_OBJECT
public:
    explicit WebsiteBadge(QWidget *parent = nullptr);

    static QColor tint();
    static QColor background();
    static QColor border();

protected:
    void paintEvent(QPaintEvent *event) override;
};
