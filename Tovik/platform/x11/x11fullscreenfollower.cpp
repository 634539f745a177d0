#include "platform/x11/x11windowplatform.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A rectangle in native pixels of the root window in the toolkit's logical coordinates. A
// screen's logical geometry starts where its native one does and only its size is scaled,
// so each screen converts about its own corner: the one holding the rectangle's centre.
QRect toLogicalArea(const QRect &native)
{
    const QPoint centre = native.center();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        if (!QRect(logical.topLeft(), logical.size() * ratio).contains(centre))
            continue;
        const QPoint origin = logical.topLeft();
        return QRect(origin + (native.topLeft() - origin) / ratio, native.size() / ratio);
    }
    return native;
}

} // namespace

void X11WindowPlatform::followFullscreen()
{
    if (m_followingFullscreen)
        return;
    m_activeWindow = atom("_NET_ACTIVE_WINDOW");
    m_fullscreen = atom("_NET_WM_STATE_FULLSCREEN");
    if (m_activeWindow == XCB_ATOM_NONE || m_fullscreen == XCB_ATOM_NONE)
        return;
    m_followingFullscreen = true;
    // The toolkit listens to the root window too: its events stay selected.
    const xcb_window_t root = rootWindow();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, root), nullptr),
        &std::free);
    const uint32_t mask = attributes ? attributes->your_event_mask : 0;
    if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        listenTo(root, mask | XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Read after listening, so that no change falls in between.
    checkFullscreen();
}

// Reads the active window once the events at hand are handled: a window manager changes
// several properties in a row, and the toolkit's event handling is not the place to wait
// for replies.
void X11WindowPlatform::queueFullscreenCheck()
{
    if (std::exchange(m_fullscreenCheckQueued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fullscreenCheckQueued = false;
            checkFullscreen();
        },
        Qt::QueuedConnection);
}

// Follows the active window and tells whether it is fullscreen now.
void X11WindowPlatform::checkFullscreen()
{
    xcb_window_t active = XCB_WINDOW_NONE;
    const QByteArray value = readProperty(rootWindow(), m_activeWindow, XCB_ATOM_WINDOW);
    // Some window managers (xfwm4) append a second window to it.
    if (value.size() >= int(sizeof active))
        std::memcpy(&active, value.constData(), sizeof active);
    // One of ours never counts, and its events are the toolkit's to choose. That includes an
    // id a previous client on this connection's slot left named there: the server hands the
    // same ids out again, and one of ours may carry it by the time it is seen.
    if (active != XCB_WINDOW_NONE && isOwnWindow(active))
        active = XCB_WINDOW_NONE;
    if (active != m_active) {
        // Only this client's selection is undone: other clients keep theirs.
        if (m_active != XCB_WINDOW_NONE)
            listenTo(m_active, 0);
        m_active = active;
        if (m_active != XCB_WINDOW_NONE)
            listenTo(m_active, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        xcb_flush(m_connection);
    }
    // Read after listening: a change after this read is an event still to come.
    const QRect area = m_active != XCB_WINDOW_NONE ? fullscreenArea(m_active) : QRect();
    if (area == m_activeFullscreen)
        return;
    m_activeFullscreen = area;
    Q_EMIT activeFullscreenChanged(area);
}

// The window's area in logical coordinates while it is fullscreen, else a null rectangle.
// A window that has gone reads as not fullscreen.
QRect X11WindowPlatform::fullscreenArea(xcb_window_t id) const
{
    const std::vector<xcb_atom_t> states = readAtoms(id, m_wmState);
    if (std::find(states.begin(), states.end(), m_fullscreen) == states.end())
        return {};
    // The window may sit in a window manager's frame: its position is asked relative to the root.
    const auto geometryCookie = xcb_get_geometry(m_connection, id);
    const auto placeCookie = xcb_translate_coordinates(m_connection, id, rootWindow(), 0, 0);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(m_connection, geometryCookie, nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(m_connection, placeCookie, nullptr), &std::free);
    if (!geometry || !place)
        return {};
    return toLogicalArea(QRect(place->dst_x, place->dst_y, geometry->width, geometry->height));
}
