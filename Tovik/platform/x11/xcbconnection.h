#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <vector>

// The atoms the X11 platform speaks of. Interned all at once when the connection is taken.
enum class XAtom : std::size_t {
    CompositorSelection, // _NET_WM_CM_S0
    WmState,
    WmStateSkipTaskbar,
    WmStateSkipPager,
    WmStateSticky,
    WmStateAbove,
    WmStateFullscreen,
    WmStateDemandsAttention,
    WmDesktop,
    WmWindowType,
    WmWindowTypeNotification,
    WmWindowTypeUtility,
    FrameExtents,
    RequestFrameExtents,
    ActiveWindow,
    SupportingWmCheck,
    WmName,
    Utf8String,
    WmProtocols,
    WmTakeFocus,
    Count
};

// The toolkit's xcb connection, with the atoms it needs interned once and the few requests
// every part of the X11 platform makes.
class XcbConnection {
public:
    /// Takes `connection`, which must outlive it, and interns every XAtom: all requests go
    /// out before the first reply is awaited, so that costs one round trip.
    explicit XcbConnection(xcb_connection_t *connection);

    /// The connection itself, for the requests only one part makes.
    xcb_connection_t *get() const { return m_connection; }
    /// The atom interned for `which`, XCB_ATOM_NONE if the server did not answer.
    xcb_atom_t atom(XAtom which) const { return m_atoms[std::size_t(which)]; }
    /// The first screen's root window.
    xcb_window_t rootWindow() const;
    /// Whether `id` is in this connection's range of resource ids.
    bool isOwnWindow(xcb_window_t id) const;
    /// Selects the events this client gets about `id`, never one of its own windows.
    void listenTo(xcb_window_t id, uint32_t mask) const;
    /// A window's property as stored, when it has the given type; empty otherwise.
    QByteArray readProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    /// A window's property that lists atoms (states, protocols).
    std::vector<xcb_atom_t> readAtoms(xcb_window_t window, xcb_atom_t property) const;
    /// Sends the window manager a client message about `id`, as the desktop conventions ask.
    void sendToRoot(xcb_window_t id, xcb_atom_t type, std::array<uint32_t, 5> data) const;
    /// Sends what is queued.
    void flush() const { xcb_flush(m_connection); }

private:
    xcb_connection_t *m_connection;
    std::array<xcb_atom_t, std::size_t(XAtom::Count)> m_atoms{};
};
