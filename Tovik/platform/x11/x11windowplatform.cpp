#include "platform/x11/x11windowplatform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xfixes.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <utility>

namespace {

// Runs `then` once, when the window is first on screen.
class WhenExposed : public QObject {
public:
    WhenExposed(QWindow *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && m_then) {
            std::exchange(m_then, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

X11WindowPlatform::X11WindowPlatform(xcb_connection_t *connection)
    : m_connection(connection)
    , m_compositorSelection(atom("_NET_WM_CM_S0"))
    , m_wmState(atom("_NET_WM_STATE"))
    , m_frameExtents(atom("_NET_FRAME_EXTENTS"))
{
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (xfixes && xfixes->present && screen && m_compositorSelection != XCB_ATOM_NONE) {
        // The version must be agreed on before any other request of the extension.
        std::free(xcb_xfixes_query_version_reply(
            m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        m_selectionNotify = uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        xcb_xfixes_select_selection_input(m_connection, screen->root, m_compositorSelection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(m_connection);
        m_following = true;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Asked after the selection is watched, so that no change falls in between.
    m_composited = queryCompositor();
}

bool X11WindowPlatform::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (m_followingFullscreen && m_active != XCB_WINDOW_NONE) {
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
        if (m_followingFullscreen
            && ((notify->atom == m_activeWindow && notify->window == rootWindow())
                || (notify->atom == m_wmState && notify->window == m_active && m_active != XCB_WINDOW_NONE)))
            queueFullscreenCheck();
        if (notify->atom == m_wmState && notify->state == XCB_PROPERTY_NEW_VALUE
            && m_companions.contains(notify->window))
            dropAttention(notify->window);
        if (notify->atom == m_frameExtents && m_frameWaits.contains(notify->window)) {
            // Read back outside the toolkit's event handling, and the waiting presentation
            // run from there too.
            QMetaObject::invokeMethod(
                this, [this, id = notify->window] { frameExtentsChanged(id); }, Qt::QueuedConnection);
        }
        return false;
    }
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    if (!m_following || notify->selection != m_compositorSelection)
        return false;
    const bool composited = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                            && notify->owner != XCB_WINDOW_NONE;
    if (composited != m_composited) {
        m_composited = composited;
        Q_EMIT compositorChanged();
    }
    return false; // the toolkit sees it too
}

void X11WindowPlatform::stackAbove(QWidget *window, QWidget *sibling)
{
    if (!window->windowHandle() || !sibling->windowHandle()) {
        window->raise();
        return;
    }
    restackAbove(window, sibling);
    // Some window managers stack a new window only as they map it, whatever it asked
    // before: mutter 43 puts one that an "above" window overlaps under the focused
    // window. Asked once more when it is on screen, they keep to the order.
    QWindow *handle = window->windowHandle();
    if (!handle->isExposed()) {
        new WhenExposed(handle, [this, window = QPointer<QWidget>(window), sibling = QPointer<QWidget>(sibling)] {
            // Once the window is painted: the menu's first frame is not kept waiting.
            QTimer::singleShot(0, window, [this, window, sibling] {
                if (window && sibling)
                    restackAbove(window, sibling);
            });
        });
    }
}

void X11WindowPlatform::preparePanelWindow(QWidget *window)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t sticky = atom("_NET_WM_STATE_STICKY");
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, id, m_wmState, XCB_ATOM_ATOM, 32, 1, &sticky);
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(m_connection);
}

void X11WindowPlatform::placeClientArea(QWidget *window, const QRect &rect)
{
    window->setGeometry(rect);
    if (!window->windowHandle())
        return;
    // Asked of the window itself, the window manager moves its frame so that the client
    // lands exactly there (the toolkit asks for static gravity).
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    const uint32_t values[] = {uint32_t(qRound(rect.x() * ratio)), uint32_t(qRound(rect.y() * ratio))};
    xcb_configure_window(m_connection, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         values);
    xcb_flush(m_connection);
}

void X11WindowPlatform::activate(QWidget *window)
{
    // Source 2 ("pager"): the request comes on the user's behalf, so focus-stealing
    // prevention does not turn it down as it may a plain application request.
    const auto id = static_cast<xcb_window_t>(window->winId());
    sendToRoot(id, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
    window->activateWindow();
}

void X11WindowPlatform::setKeptAbove(QWidget *window, bool above)
{
    // A window being mapped gets the state of its flags from the toolkit; one on screen
    // asks the window manager, keeping its flags and its place on screen.
    if (!window->isVisible() || !window->windowHandle())
        return;
    const uint32_t change = above ? 1 : 0;
    sendToRoot(xcb_window_t(window->winId()), m_wmState, {change, atom("_NET_WM_STATE_ABOVE"), 0, 1, 0});
    xcb_flush(m_connection);
}

// The shapes are set on the native window directly: a toolkit mask would also clip
// every repaint into one piece per row of the owl, which costs more than the drawing.
void X11WindowPlatform::setDrawnShape(QWidget *window, const QRegion &shape)
{
    setShape(window, XCB_SHAPE_SK_BOUNDING, shape);
}

void X11WindowPlatform::setPressableShape(QWidget *window, const QRegion &shape)
{
    setShape(window, XCB_SHAPE_SK_INPUT, shape);
}

// Asks for `window` directly above `sibling`. ICCCM 4.1.5: once the window manager has
// framed the two windows they are no longer siblings and the server refuses the request;
// it then goes to the window manager as a synthetic one.
void X11WindowPlatform::restackAbove(QWidget *window, QWidget *sibling)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto below = static_cast<xcb_window_t>(sibling->winId());
    const uint16_t mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
    if (!m_windowsReparented) {
        // Without a window manager the two are siblings under the root and can be
        // stacked directly; with one they are not, and the request fails.
        const uint32_t values[] = {below, XCB_STACK_MODE_ABOVE};
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(m_connection, xcb_configure_window_checked(m_connection, id, mask, values)), &std::free);
        if (!error)
            return;
        // Remembered, so that later menus ask the window manager without a round trip.
        m_windowsReparented = true;
    }
    xcb_configure_request_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CONFIGURE_REQUEST;
    event.stack_mode = XCB_STACK_MODE_ABOVE;
    event.parent = rootWindow();
    event.window = id;
    event.sibling = below;
    event.value_mask = mask;
    xcb_send_event(m_connection, 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

void X11WindowPlatform::setShape(QWidget *window, xcb_shape_kind_t kind, const QRegion &shape)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_connection, &xcb_shape_id);
    if (!ext || !ext->present || !window->windowHandle())
        return;
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(std::size_t(shape.rectCount()));
    for (const QRect &r : shape) {
        const int x0 = qRound(r.x() * ratio), y0 = qRound(r.y() * ratio);
        const int x1 = qRound((r.x() + r.width()) * ratio), y1 = qRound((r.y() + r.height()) * ratio);
        rects.push_back(xcb_rectangle_t{int16_t(x0), int16_t(y0), uint16_t(x1 - x0), uint16_t(y1 - y0)});
    }
    xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window->winId()), 0, 0, uint32_t(rects.size()), rects.data());
    xcb_flush(m_connection);
}
