#include "platform/x11/x11frameextents.h"

#include "platform/x11/xcbconnection.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// How long a window manager may take to answer for a frame (it is a client like any other);
// one that does not follow the desktop conventions never answers.
constexpr int kFramePatienceMs = 100;

} // namespace

X11FrameExtents::X11FrameExtents(const XcbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_frameExtents(connection.atom(XAtom::FrameExtents))
{
}

void X11FrameExtents::handleEvent(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->atom == m_frameExtents && m_frameWaits.contains(notify->window)) {
        // Read back outside the toolkit's event handling, and the waiting presentation
        // run from there too.
        QMetaObject::invokeMethod(
            this, [this, id = notify->window] { frameExtentsChanged(id); }, Qt::QueuedConnection);
    }
}

std::optional<QMargins> X11FrameExtents::frameExtents(QWidget *window)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A hidden window's extents may have been cleared to nothing when it lost its frame.
    const std::optional<QMargins> known = readFrameExtents(id);
    if (known && (window->isVisible() || !known->isNull()))
        return m_lastFrameExtents = toLogical(window, *known);
    // Panels all get the same decorations: the last ones seen are the best guess.
    if (!m_lastFrameExtents.isNull())
        return m_lastFrameExtents;
    return std::nullopt;
}

void X11FrameExtents::whenFrameKnown(QWidget *window, std::function<void()> then)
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
    m_connection.sendToRoot(id, m_connection.atom(XAtom::RequestFrameExtents), {0, 0, 0, 0, 0});
    wait.patience = new QTimer(this);
    wait.patience->setSingleShot(true);
    connect(wait.patience, &QTimer::timeout, this, [this, id] { frameKnown(id); });
    wait.patience->start(kFramePatienceMs);
}

// A window waited for has new frame extents: an answer, unless it says no frame at all.
void X11FrameExtents::frameExtentsChanged(xcb_window_t id)
{
    const std::optional<QMargins> answered = readFrameExtents(id);
    if (answered && !answered->isNull())
        frameKnown(id);
}

// Runs what waited for a window's frame, if the window is still there.
void X11FrameExtents::frameKnown(xcb_window_t id)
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

QMargins X11FrameExtents::toLogical(QWidget *window, const QMargins &device)
{
    const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio), qRound(device.right() / ratio),
                    qRound(device.bottom() / ratio));
}

std::optional<QMargins> X11FrameExtents::readFrameExtents(xcb_window_t id) const
{
    xcb_connection_t *c = m_connection.get();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, m_frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom in device pixels
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}
