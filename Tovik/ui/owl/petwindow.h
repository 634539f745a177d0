#pragma once

#include "core/geometry/frame.h"
#include "core/behaviour/clickcounter.h"

#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QWidget>

#include <optional>

class PetImageView;
class PetInteraction;
class QImage;
class QScreen;
class QVariantAnimation;
class WindowPlatform;

// The borderless, transparent window the owl lives in: above ordinary windows, on every
// workspace, without a taskbar entry. Its image view is a square at the bottom.
class PetWindow : public QWidget {
    Q_OBJECT
public:
    /// Creates the window at 280 × 300, bottom-right of the primary screen's usable area,
    /// marked and shaped through `platform`, which must outlive it.
    explicit PetWindow(WindowPlatform &platform);
    ~PetWindow() override;

    /// The view that shows the current frame.
    PetImageView *imageView() const { return m_imageView; }
    /// Shows a frame scaled to fit the owl's square, proportions kept; a null image shows none.
    void showImage(const QImage &image);

    /// Resizes for an owl of `size` points (clamped to 150...520), keeping the bottom edge
    /// and the horizontal centre; the change is animated.
    void setPetSize(qint64 size);

    /// The window's frame (bottom-left origin, y up), or the frame it is animating to.
    Frame frame() const;
    /// Moves the window; animated or at once.
    void setFrame(const Frame &frame, bool animate);
    /// The usable area of the screen the window is on, if it is on one.
    std::optional<Frame> visibleFrameOfScreen() const;

    /// Brings the window back to the primary screen when it is no longer on any screen.
    void keepOnScreen();
    /// Moves the window wholly onto a usable area when part of it has left them all.
    void bringIntoView();
    /// Settles onto the bottom of the screen's usable area when dropped near it, and is pulled
    /// back when dropped so far off an edge that it could hardly be grabbed again.
    void settleOnBottom();

    /// Shows the window above others without activating the application.
    void orderFrontRegardless();
    /// Unmaps the window, keeping its place; a drag or a move under way ends.
    void leaveScreen();
    /// Maps a hidden window again where it was, moved onto a usable area if the screens
    /// changed meanwhile, above others.
    void returnToScreen();

    /// The edge, in device pixels, at which frames should be decoded to be shown unscaled.
    int imagePixelEdge() const;
    /// The device pixel ratio of the window's screen.
    qreal imagePixelRatio() const;

    /// The part of the window that takes presses: the current frame's visible pixels.
    QRegion pressableShape() const { return m_pressableShape; }

    /// Who presses are reported to; without one, presses are ignored.
    void setInteraction(PetInteraction *interaction) { m_interaction = interaction; }

    /// Whether the window is shaped for a compositor (soft edges) or for none (cut edges).
    bool shapedForCompositor() const { return m_composited; }

    /// The frame animation, so that tests can finish it without waiting.
    QVariantAnimation *frameAnimation() const { return m_animation; }

Q_SIGNALS:
    /// The pixel size at which frames are shown changed (new size or screen).
    void imagePixelEdgeChanged();
    /// The owl's first frame was painted; connected queued, the slot runs once it is on screen.
    void firstFramePainted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void handlePress(QMouseEvent *event);
    void layoutImageView();
    void updateShape();
    void watchScreen();
    void watchUsableArea();
    void followCompositor();
    void followUsableArea();

    PetImageView *m_imageView;
    QVariantAnimation *m_animation;
    WindowPlatform &m_platform;
    int m_lastPixelEdge = 0;
    bool m_composited = true;
    QRegion m_drawnShape; // union of the frames' shapes at this size
    QRegion m_pressableShape;
    QSet<qint64> m_mergedShapes; // frames whose shape m_drawnShape already holds
    PetInteraction *m_interaction = nullptr;
    ClickCounter m_clicks;
    bool m_dragging = false;
    QPointF m_dragOffset; // pointer position relative to the window's top-left
    // The exact frame last asked for, so that rounding to whole pixels never accumulates.
    Frame m_requestedFrame;
    QRect m_requestedRect;
    int m_requestedPrimaryBottom = 0;
    // The screen whose usable area the window follows, and that area as last seen.
    QPointer<QScreen> m_watchedScreen;
    QRect m_knownUsableArea;
};
