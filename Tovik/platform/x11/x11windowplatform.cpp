#include "platform/x11/x11windowplatform.h"

#include "platform/x11/x11companionwindows.h"
#include "platform/x11/x11compositorwatch.h"
#include "platform/x11/x11frameextents.h"
#include "platform/x11/x11fullscreenfollower.h"

#include <QCoreApplication>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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
    : m_xcb(connection)
    , m_compositor(std::make_unique<X11CompositorWatch>(m_xcb, nullptr))
    , m_companions(std::make_unique<X11CompanionWindows>(m_xcb, nullptr))
    , m_frames(std::make_unique<X11FrameExtents>(m_xcb, nullptr))
    , m_fullscreen(std::make_unique<X11FullscreenFollower>(m_xcb, nullptr))
{
    connect(m_compositor.get(), &X11CompositorWatch::changed, this, &WindowPlatform::compositorChanged);
    connect(m_fullscreen.get(), &X11FullscreenFollower::activeFullscreenChanged, this,
            &WindowPlatform::activeFullscreenChanged);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowPlatform::~X11WindowPlatform() = default;

bool X11WindowPlatform::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    m_fullscreen->handleEvent(event);
    m_companions->handleEvent(event);
    m_frames->handleEvent(event);
    m_compositor->handleEvent(event);
    return false; // the toolkit sees it too
}

void X11WindowPlatform::prepareCompanionWindow(QWidget *window)
{
    m_companions->prepare(window);
}

QMargins X11WindowPlatform::frameExtents(QWidget *window)
{
    if (const std::optional<QMargins> known = m_frames->frameExtents(window))
        return *known;
    return WindowPlatform::frameExtents(window);
}

void X11WindowPlatform::whenFrameKnown(QWidget *window, std::function<void()> then)
{
    m_frames->whenFrameKnown(window, std::move(then));
}

bool X11WindowPlatform::hasCompositor() const
{
    return m_compositor->hasCompositor();
}

void X11WindowPlatform::followFullscreen()
{
    m_fullscreen->start();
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
    xcb_connection_t *c = m_xcb.get();
    const xcb_atom_t sticky = m_xcb.atom(XAtom::WmStateSticky);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, m_xcb.atom(XAtom::WmState), XCB_ATOM_ATOM, 32, 1, &sticky);
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_xcb.atom(XAtom::WmDesktop), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(c);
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
    xcb_configure_window(m_xcb.get(), xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         values);
    m_xcb.flush();
}

void X11WindowPlatform::activate(QWidget *window)
{
    // Source 2 ("pager"): the request comes on the user's behalf, so focus-stealing
    // prevention does not turn it down as it may a plain application request.
    const auto id = static_cast<xcb_window_t>(window->winId());
    m_xcb.sendToRoot(id, m_xcb.atom(XAtom::ActiveWindow), {2, XCB_CURRENT_TIME, 0, 0, 0});
    window->activateWindow();
}

void X11WindowPlatform::setKeptAbove(QWidget *window, bool above)
{
    // A window being mapped gets the state of its flags from the toolkit; one on screen
    // asks the window manager, keeping its flags and its place on screen.
    if (!window->isVisible() || !window->windowHandle())
        return;
    const uint32_t change = above ? 1 : 0;
    m_xcb.sendToRoot(xcb_window_t(window->winId()), m_xcb.atom(XAtom::WmState),
                     {change, m_xcb.atom(XAtom::WmStateAbove), 0, 1, 0});
    m_xcb.flush();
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
    xcb_connection_t *c = m_xcb.get();
    if (!m_windowsReparented) {
        // Without a window manager the two are siblings under the root and can be
        // stacked directly; with one they are not, and the request fails.
        const uint32_t values[] = {below, XCB_STACK_MODE_ABOVE};
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(c, xcb_configure_window_checked(c, id, mask, values)), &std::free);
        if (!error)
            return;
        // Remembered, so that later menus ask the window manager without a round trip.
        m_windowsReparented = true;
    }
    xcb_configure_request_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CONFIGURE_REQUEST;
    event.stack_mode = XCB_STACK_MODE_ABOVE;
    event.parent = m_xcb.rootWindow();
    event.window = id;
    event.sibling = below;
    event.value_mask = mask;
    xcb_send_event(c, 0, m_xcb.rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

void X11WindowPlatform::setShape(QWidget *window, xcb_shape_kind_t kind, const QRegion &shape)
{
    xcb_connection_t *c = m_xcb.get();
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shape_id);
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
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window->winId()), 0, 0, uint32_t(rects.size()), rects.data());
    xcb_flush(c);
}
