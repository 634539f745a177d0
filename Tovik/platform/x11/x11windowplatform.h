#pragma once

#include "platform/windowplatform.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <optional>
#include <vector>

class QTimer;

// X11 (and XWayland): extended window manager hints set on the window before it maps.
// The compositing manager owns the selection _NET_WM_CM_S0 while it runs; the XFixes
// extension reports every change of its owner, so nothing is polled.
class X11WindowPlatform final : public WindowPlatform, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    /// Follows the compositor and the windows' properties on `connection`, which must
    /// outlive it (the toolkit's own).
    explicit X11WindowPlatform(xcb_connection_t *connection);

    /// Watches the compositor's selection and the properties of the windows it looks after.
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
    // What is still to run about one window once the window manager answers for its frame.
    struct FrameWait {
        QPointer<QWidget> window;
        QPointer<QTimer> patience;
        std::vector<std::function<void()>> then;
    };

    void queueFullscreenCheck();
    void checkFullscreen();
    void listenTo(xcb_window_t id, uint32_t mask);
    bool isOwnWindow(xcb_window_t id) const;
    QRect fullscreenArea(xcb_window_t id) const;
    void restackAbove(QWidget *window, QWidget *sibling);
    void dropAttention(xcb_window_t id);
    void frameExtentsChanged(xcb_window_t id);
    void frameKnown(xcb_window_t id);
    void leaveFocusProtocol(xcb_window_t id);
    bool windowManagerIsIceWM();
    QByteArray windowManagerName() const;
    QByteArray readProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    std::vector<xcb_atom_t> readAtoms(xcb_window_t window, xcb_atom_t property) const;
    xcb_window_t rootWindow() const;
    bool queryCompositor() const;
    void setShape(QWidget *window, xcb_shape_kind_t kind, const QRegion &shape);
    static QMargins toLogical(QWidget *window, const QMargins &device);
    std::optional<QMargins> readFrameExtents(xcb_window_t id) const;
    void sendToRoot(xcb_window_t id, xcb_atom_t type, std::array<uint32_t, 5> data);
    xcb_atom_t atom(const char *name) const;

    xcb_connection_t *m_connection;
    // Whether top-level windows were found to live in window manager frames.
    bool m_windowsReparented = false;
    std::optional<bool> m_iceWM;
    xcb_atom_t m_compositorSelection;
    xcb_atom_t m_wmState;
    xcb_atom_t m_frameExtents;
    QSet<xcb_window_t> m_companions; // windows that never need the user's attention
    QHash<xcb_window_t, FrameWait> m_frameWaits; // windows whose frame the window manager was asked for
    uint8_t m_selectionNotify = 0;
    bool m_following = false; // the selection's owner is watched, m_composited is current
    bool m_composited = false;
    QMargins m_lastFrameExtents;
    // The active window, whose state and geometry are listened to while fullscreen is followed.
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_fullscreen = XCB_ATOM_NONE;
    bool m_followingFullscreen = false;
    bool m_fullscreenCheckQueued = false;
    xcb_window_t m_active = XCB_WINDOW_NONE;
    QRect m_activeFullscreen;
};
