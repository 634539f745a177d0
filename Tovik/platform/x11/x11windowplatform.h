#pragma once

#include "platform/windowplatform.h"
#include "platform/x11/xcbconnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <memory>

class X11CompanionWindows;
class X11CompositorWatch;
class X11FrameExtents;
class X11FullscreenFollower;

// X11 (and XWayland): extended window manager hints set on the window before it maps, and
// requests to the window manager for the windows on screen. The compositor, the windows'
// frames and the fullscreen window are each followed by a watcher of their own; this passes
// them the connection's events.
class X11WindowPlatform final : public WindowPlatform, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    /// Follows the compositor and the windows' properties on `connection`, which must
    /// outlive it (the toolkit's own).
    explicit X11WindowPlatform(xcb_connection_t *connection);
    ~X11WindowPlatform() override;

    /// Hands the connection's events to the watchers; the toolkit sees every one too.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    void prepareCompanionWindow(QWidget *window) override;
    void stackAbove(QWidget *window, QWidget *sibling) override;
    void preparePanelWindow(QWidget *window) override;
    QMargins frameExtents(QWidget *window) override;
    void whenFrameKnown(QWidget *window, std::function<void()> then) override;
    void placeClientArea(QWidget *window, const QRect &rect) override;
    void activate(QWidget *window) override;
    void setKeptAbove(QWidget *window, bool above) override;
    bool hasCompositor() const override;
    void setDrawnShape(QWidget *window, const QRegion &shape) override;
    void setPressableShape(QWidget *window, const QRegion &shape) override;
    void followFullscreen() override;

private:
    void restackAbove(QWidget *window, QWidget *sibling);
    void setShape(QWidget *window, xcb_shape_kind_t kind, const QRegion &shape);

    XcbConnection m_xcb; // first: the watchers use it until they go
    std::unique_ptr<X11CompositorWatch> m_compositor;
    std::unique_ptr<X11CompanionWindows> m_companions;
    std::unique_ptr<X11FrameExtents> m_frames;
    std::unique_ptr<X11FullscreenFollower> m_fullscreen;
    // Whether top-level windows were found to live in window manager frames.
    bool m_windowsReparented = false;
};
