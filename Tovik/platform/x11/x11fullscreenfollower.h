#pragma once

#include <QObject>
#include <QRect>

#include <xcb/xcb.h>

class XcbConnection;

// Follows the window the user works in (_NET_ACTIVE_WINDOW) and whether it is fullscreen:
// the root window's and the active window's changes come as events, read back once the
// events at hand are handled.
class X11FullscreenFollower final : public QObject {
    Q_OBJECT
public:
    /// Follows nothing until start(); `connection` must outlive it.
    X11FullscreenFollower(const XcbConnection &connection, QObject *parent);

    /// Starts following the active window; once is enough.
    void start();
    /// Notes a change of the active window, of its state or of its geometry.
    void handleEvent(const xcb_generic_event_t *event);

Q_SIGNALS:
    /// The active window's fullscreen area changed: null when it is not fullscreen.
    void activeFullscreenChanged(const QRect &area);

private:
    void queueFullscreenCheck();
    void checkFullscreen();
    QRect fullscreenArea(xcb_window_t id) const;

    const XcbConnection &m_connection;
    xcb_atom_t m_wmState;
    // The active window, whose state and geometry are listened to while fullscreen is followed.
    xcb_atom_t m_activeWindow;
    xcb_atom_t m_fullscreen;
    bool m_followingFullscreen = false;
    bool m_fullscreenCheckQueued = false;
    xcb_window_t m_active = XCB_WINDOW_NONE;
    QRect m_activeFullscreen;
};
