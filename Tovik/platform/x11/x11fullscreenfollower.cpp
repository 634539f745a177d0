#include "platform/x11/x11fullscreenfollower.h"

#include "platform/x11/xcbconnection.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

X11FullscreenFollower::X11FullscreenFollower(const XcbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_wmState(connection.atom(XAtom::WmState))
    , m_activeWindow(connection.atom(XAtom::ActiveWindow))
    , m_fullscreen(connection.atom(XAtom::WmStateFullscreen))
{
}

void X11FullscreenFollower::handleEvent(const xcb_generic_event_t *event)
{
    if (!m_followingFullscreen)
        return;
    const uint8_t type = event->response_type & 0x7f;
    if (m_active != XCB_WINDOW_NONE) {
        // The active window moved, changed size or went away.
        if (type == XCB_CONFIGURE_NOTIFY
            && reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == m_active)
            queueFullscreenCheck();
        if (type == XCB_DESTROY_NOTIFY
            && reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_active) {
            m_active = XCB_WINDOW_NONE; // nothing left to stop listening to
            queueFullscreenCheck();
        }
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if ((notify->atom == m_activeWindow && notify->window == m_connection.rootWindow())
            || (notify->atom == m_wmState && notify->window == m_active && m_active != XCB_WINDOW_NONE))
            queueFullscreenCheck();
    }
}

void X11FullscreenFollower::start()
{
    if (m_followingFullscreen)
        return;
    if (m_activeWindow == XCB_ATOM_NONE || m_fullscreen == XCB_ATOM_NONE)
        return;
    m_followingFullscreen = true;
    // The toolkit listens to the root window too: its events stay selected.
    const xcb_window_t root = m_connection.rootWindow();
    xcb_connection_t *c = m_connection.get();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr), &std::free);
    const uint32_t mask = attributes ? attributes->your_event_mask : 0;
    if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
        m_connection.listenTo(root, mask | XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Read after listening, so that no change falls in between.
    checkFullscreen();
}

// Reads the active window once the events at hand are handled: a window manager changes
// several properties in a row, and the toolkit's event handling is not the place to wait
// for replies.
void X11FullscreenFollower::queueFullscreenCheck()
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
void X11FullscreenFollower::checkFullscreen()
{
    xcb_window_t active = XCB_WINDOW_NONE;
    const QByteArray value = m_connection.readProperty(m_connection.rootWindow(), m_activeWindow, XCB_ATOM_WINDOW);
    // Some window managers (xfwm4) append a second window to it.
    if (value.size() >= int(sizeof active))
        std::memcpy(&active, value.constData(), sizeof active);
    // One of ours never counts, and its events are the toolkit's to choose. That includes an
    // id a previous client on this connection's slot left named there: the server hands the
    // same ids out again, and one of ours may carry it by the time it is seen.
    if (active != XCB_WINDOW_NONE && m_connection.isOwnWindow(active))
        active = XCB_WINDOW_NONE;
    if (active != m_active) {
        // Only this client's selection is undone: other clients keep theirs.
        if (m_active != XCB_WINDOW_NONE)
            m_connection.listenTo(m_active, 0);
        m_active = active;
        if (m_active != XCB_WINDOW_NONE)
            m_connection.listenTo(m_active, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        m_connection.flush();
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
QRect X11FullscreenFollower::fullscreenArea(xcb_window_t id) const
{
    const std::vector<xcb_atom_t> states = m_connection.readAtoms(id, m_wmState);
    if (std::find(states.begin(), states.end(), m_fullscreen) == states.end())
        return {};
    // The window may sit in a window manager's frame: its position is asked relative to the root.
    xcb_connection_t *c = m_connection.get();
    const auto geometryCookie = xcb_get_geometry(c, id);
    const auto placeCookie = xcb_translate_coordinates(c, id, m_connection.rootWindow(), 0, 0);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(c, placeCookie, nullptr), &std::free);
    if (!geometry || !place)
        return {};
    return toLogicalArea(QRect(place->dst_x, place->dst_y, geometry->width, geometry->height));
}
