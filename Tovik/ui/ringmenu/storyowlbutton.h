#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>

class QTimer;

// The night owl in the middle of the ring menu: a button that gently bobs and rocks for as
// long as it exists. The widget is larger than the owl so the motion is never clipped, but
// only the owl's own frame takes presses. The motion is slow and small, so the owl wakes
// only when it has moved by a device pixel, and is drawn from a picture scaled once.
class StoryOwlButton : public QAbstractButton {
    Q_OBJECT
public:
    /// Room around the owl for its motion, in points.
    static constexpr int kMotionMargin = 8;

    /// An owl button showing `owl`; its motion starts at once.
    explicit StoryOwlButton(const QImage &owl, QWidget *parent = nullptr);

    /// Shows the pose `milliseconds` into the motion's cycle (the motion itself and tests).
    void setMotionTime(int milliseconds);
    /// Whether the owl moves (it rests without a compositor).
    bool isMoving() const;
    /// When the pose next moves by a device pixel: milliseconds after `milliseconds`.
    int nextRedrawAfter(int milliseconds) const;
    /// How far above its resting place the owl is now (points) and its rotation (radians,
    /// positive counter-clockwise as seen on screen).
    double lift() const { return m_lift; }
    double rotation() const { return m_rotation; }

    /// Stops the motion with the owl at rest in its frame.
    void rest();
    /// Starts the motion from the beginning of its cycle, unless it moves already.
    void move();

    /// The owl's frame in the widget: the widget less the room for the motion.
    QRect owlRect() const;
    /// Only presses inside the owl's frame count, not those in the room around it.
    bool hitButton(const QPoint &pos) const override;

    /// How many times a new pose was asked to be drawn; the motion asks for few.
    quint64 redrawCount() const { return m_redraws; }

    /// Draws soft edges for a compositor, or, without one, every pixel drawn opaque.
    void setComposited(bool composited);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Steps {
        int lift;
        int turn;
        friend bool operator==(const Steps &, const Steps &) = default;
    };
    Steps stepsAt(int milliseconds) const;
    void wake();

    QImage m_owl;
    QImage m_prepared; // the owl fitted to its frame in device pixels, made once
    QImage m_preparedOpaque; // the same with every pixel opaque, without a compositor
    bool m_composited = true;
    QElapsedTimer m_clock; // time since the motion started
    QTimer *m_wake;
    double m_lift = 0;
    double m_rotation = 0;
    // The pose last drawn, whole device pixels of movement apart.
    int m_drawnLiftStep = 0;
    int m_drawnRotationStep = 0;
    quint64 m_redraws = 0;
};

// The small cream badge with an arrow at the owl's top-right: it marks the owl as a link.
class WebsiteBadge : public QAbstractButton {
    Q_OBJECT
public:
    explicit WebsiteBadge(QWidget *parent = nullptr);

    static QColor tint();
    static QColor background();
    static QColor border();

    /// Draws soft edges for a compositor, or, without one, every pixel drawn opaque.
    void setComposited(bool composited);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_prepared; // drawn once per pixel ratio; the moving owl repaints beneath it
    bool m_composited = true;
};
