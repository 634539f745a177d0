#pragma once

#include <QObject>

#include <xcb/xcb.h>

class XcbConnection;

// Whether a compositing manager runs. It owns the selection _NET_WM_CM_S0 while it does; the
// XFixes extension reports every change of its owner, so nothing is polled.
class X11CompositorWatch final : public QObject {
    Q_OBJECT
public:
    /// Starts watching the selection on `connection`, which must outlive it.
    X11CompositorWatch(const XcbConnection &connection, QObject *parent);

    /// Whether a compositor runs now.
    bool hasCompositor() const;
    /// Follows a change of the selection's owner; other events are left alone.
    void handleEvent(const xcb_generic_event_t *event);

Q_SIGNALS:
    /// A compositor started or stopped.
    void changed();

private:
    bool queryCompositor() const;

    const XcbConnection &m_connection;
    xcb_atom_t m_compositorSelection;
    uint8_t m_selectionNotify = 0;
    bool m_following = false; // the selection's owner is watched, m_composited is current
    bool m_composited = false;
};
