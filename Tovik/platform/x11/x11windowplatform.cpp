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

// How long a window manager may take to answer for a frame (it is a client like any other);
// one that does not follow the desktop conventions never answers.
constexpr int kFramePatienceMs = 100;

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

void X11WindowPlatform::prepareCompanionWindow(QWidget *window)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t atomType = XCB_ATOM_ATOM;
    const std::array<xcb_atom_t, 3> wanted{atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER"),
                                           atom("_NET_WM_STATE_STICKY")};
    // Prepared again before each mapping after the first (a window manager drops the states
    // of an unmapped window, one that keeps them must not get them twice).
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, id, m_wmState, atomType, 0, 64);
    if (const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply{
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free};
        reply && reply->format == 32) {
        const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        states.assign(held, held + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const xcb_atom_t state : wanted) {
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    // The toolkit keeps states it does not manage itself when it maps the window.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_wmState, atomType, 32, uint32_t(states.size()),
                        states.data());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    if (windowManagerIsIceWM()) {
        // icewm lists a utility window in its Alt+Tab switcher even when it takes no
        // focus; a notification it leaves out, undecorated, above other windows.
        const std::array<xcb_atom_t, 2> types{atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"),
                                              atom("_NET_WM_WINDOW_TYPE_UTILITY")};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_WINDOW_TYPE"), atomType, 32,
                            uint32_t(types.size()), types.data());
    }
    leaveFocusProtocol(id);
    if (!m_companions.contains(id)) {
        m_companions.insert(id);
        QObject::connect(window, &QObject::destroyed, this, [this, id] { m_companions.remove(id); });
    }
    // The window takes no focus by any protocol, so it needs no zero user time to keep it
    // from being activated; mutter takes a zero as "mapped behind the user's back",
    // stacks the window under the focused one and marks it as asking for attention.
    // Without it the toolkit stamps the window with the time of the user's last event.
    // The toolkit copied the attribute to the native window when it made it.
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow *handle = window->windowHandle())
        handle->setProperty("_q_showWithoutActivating", false);
    xcb_flush(m_connection);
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

QMargins X11WindowPlatform::frameExtents(QWidget *window)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A hidden window's extents may have been cleared to nothing when it lost its frame.
    const std::optional<QMargins> known = readFrameExtents(id);
    if (known && (window->isVisible() || !known->isNull()))
        return m_lastFrameExtents = toLogical(window, *known);
    // Panels all get the same decorations: the last ones seen are the best guess.
    if (!m_lastFrameExtents.isNull())
        return m_lastFrameExtents;
    return WindowPlatform::frameExtents(window);
}

void X11WindowPlatform::whenFrameKnown(QWidget *window, std::function<void()> then)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::optional<QMargins> known = readFrameExtents(id);
    if (known && (window->isVisible() || !known->isNull())) {
        then();
        return;
    }
    FrameWait &wait = m_frameWaits[id];
    wait.then.push_back(std::move(then));
    if (wait.patience)
        return; // asked already
    wait.window = window;
    // Not decorated yet, or no longer (a hidden window loses its frame): window managers
    // that follow the desktop conventions answer this request with their estimate, which
    // arrives as a change of the property.
    sendToRoot(id, atom("_NET_REQUEST_FRAME_EXTENTS"), {0, 0, 0, 0, 0});
    wait.patience = new QTimer(this);
    wait.patience->setSingleShot(true);
    connect(wait.patience, &QTimer::timeout, this, [this, id] { frameKnown(id); });
    wait.patience->start(kFramePatienceMs);
}

// A window waited for has new frame extents: an answer, unless it says no frame at all.
void X11WindowPlatform::frameExtentsChanged(xcb_window_t id)
{
    const std::optional<QMargins> answered = readFrameExtents(id);
    if (answered && !answered->isNull())
        frameKnown(id);
}

// Runs what waited for a window's frame, if the window is still there.
void X11WindowPlatform::frameKnown(xcb_window_t id)
{
    const auto found = m_frameWaits.find(id);
    if (found == m_frameWaits.end())
        return;
    FrameWait wait = std::move(*found);
    m_frameWaits.erase(found);
    delete wait.patience;
    if (!wait.window)
        return;
    for (const std::function<void()> &then : wait.then) {
        if (wait.window)
            then();
    }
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

bool X11WindowPlatform::hasCompositor() const
{
    return m_following ? m_composited : queryCompositor();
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

// Selects the events this client gets about `id`. A window that is gone by now answers
// with an error nobody needs to see.
void X11WindowPlatform::listenTo(xcb_window_t id, uint32_t mask)
{
    // The mask replaces this client's whole selection on the window: on one of ours it would
    // take the toolkit's events away (mapping, exposure, keys) and leave a dead window.
    if (isOwnWindow(id))
        return;
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(m_connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(m_connection, cookie.sequence);
}

// Whether `id` is in this connection's range of resource ids: every window the toolkit makes
// for us (shown or not, its own helpers too), and the ids a client before us on the same
// slot used, which may name a window of ours by now or soon.
bool X11WindowPlatform::isOwnWindow(xcb_window_t id) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    return id != XCB_WINDOW_NONE && (id & ~setup->resource_id_mask) == setup->resource_id_base;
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

// A companion window never needs the user's attention, but a window manager may mark it
// so by itself (mutter does, for a window mapped under the focused one): asked to, it
// takes the mark off again.
void X11WindowPlatform::dropAttention(xcb_window_t id)
{
    const xcb_atom_t attention = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    const std::vector<xcb_atom_t> states = readAtoms(id, m_wmState);
    if (std::find(states.begin(), states.end(), attention) == states.end())
        return;
    const uint32_t remove = 0;
    sendToRoot(id, m_wmState, {remove, attention, 0, 1, 0});
}

// A window that refuses the focus (input hint false) must not offer WM_TAKE_FOCUS either:
// window managers then count it as focusable, list it in their switchers and hand it
// the focus, which it ignores, so the focus stays where it was.
void X11WindowPlatform::leaveFocusProtocol(xcb_window_t id)
{
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    std::vector<xcb_atom_t> kept = readAtoms(id, protocols);
    const auto dropped = std::remove(kept.begin(), kept.end(), atom("WM_TAKE_FOCUS"));
    if (dropped == kept.end())
        return;
    kept.erase(dropped, kept.end());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32, uint32_t(kept.size()),
                        kept.data());
}

// Whether the running window manager is icewm, asked once: the answer only picks the
// window type that keeps companions out of its switcher.
bool X11WindowPlatform::windowManagerIsIceWM()
{
    if (!m_iceWM)
        m_iceWM = windowManagerName().startsWith("IceWM");
    return *m_iceWM;
}

// The name the window manager gives itself on its check window, or empty.
QByteArray X11WindowPlatform::windowManagerName() const
{
    const QByteArray check = readProperty(rootWindow(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != int(sizeof(xcb_window_t)))
        return {};
    xcb_window_t window = 0;
    std::memcpy(&window, check.constData(), sizeof window);
    return readProperty(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
}

// A window's property as stored, when it has the given type; empty otherwise.
QByteArray X11WindowPlatform::readProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 64), nullptr),
        &std::free);
    if (!reply || reply->type != type)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// A window's property that lists atoms (states, protocols).
std::vector<xcb_atom_t> X11WindowPlatform::readAtoms(xcb_window_t window, xcb_atom_t property) const
{
    const QByteArray bytes = readProperty(window, property, XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> atoms(std::size_t(bytes.size()) / sizeof(xcb_atom_t));
    if (!atoms.empty())
        std::memcpy(atoms.data(), bytes.constData(), atoms.size() * sizeof(xcb_atom_t));
    return atoms;
}

xcb_window_t X11WindowPlatform::rootWindow() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

bool X11WindowPlatform::queryCompositor() const
{
    if (m_compositorSelection == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_compositorSelection),
                                      nullptr),
        &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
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

QMargins X11WindowPlatform::toLogical(QWidget *window, const QMargins &device)
{
    const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio), qRound(device.right() / ratio),
                    qRound(device.bottom() / ratio));
}

std::optional<QMargins> X11WindowPlatform::readFrameExtents(xcb_window_t id) const
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, id, m_frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom in device pixels
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

void X11WindowPlatform::sendToRoot(xcb_window_t id, xcb_atom_t type, std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    xcb_send_event(m_connection, 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

xcb_atom_t X11WindowPlatform::atom(const char *name) const
{
    const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
