#include "platform/x11/x11companionwindows.h"

#include "platform/x11/xcbconnection.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

X11CompanionWindows::X11CompanionWindows(const XcbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_wmState(connection.atom(XAtom::WmState))
{
}

void X11CompanionWindows::handleEvent(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->atom == m_wmState && notify->state == XCB_PROPERTY_NEW_VALUE && m_companions.contains(notify->window))
        dropAttention(notify->window);
}

void X11CompanionWindows::prepare(QWidget *window)
{
    xcb_connection_t *c = m_connection.get();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t atomType = XCB_ATOM_ATOM;
    const std::array<xcb_atom_t, 3> wanted{m_connection.atom(XAtom::WmStateSkipTaskbar), m_connection.atom(XAtom::WmStateSkipPager),
                                           m_connection.atom(XAtom::WmStateSticky)};
    // Prepared again before each mapping after the first (a window manager drops the states
    // of an unmapped window, one that keeps them must not get them twice).
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, id, m_wmState, atomType, 0, 64);
    if (const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply{
            xcb_get_property_reply(c, cookie, nullptr), &std::free};
        reply && reply->format == 32) {
        const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        states.assign(held, held + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const xcb_atom_t state : wanted) {
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    // The toolkit keeps states it does not manage itself when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_wmState, atomType, 32, uint32_t(states.size()),
                        states.data());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_connection.atom(XAtom::WmDesktop), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    if (windowManagerIsIceWM()) {
        // icewm lists a utility window in its Alt+Tab switcher even when it takes no
        // focus; a notification it leaves out, undecorated, above other windows.
        const std::array<xcb_atom_t, 2> types{m_connection.atom(XAtom::WmWindowTypeNotification),
                                              m_connection.atom(XAtom::WmWindowTypeUtility)};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_connection.atom(XAtom::WmWindowType), atomType, 32,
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
    xcb_flush(c);
}

// A companion window never needs the user's attention, but a window manager may mark it
// so by itself (mutter does, for a window mapped under the focused one): asked to, it
// takes the mark off again.
void X11CompanionWindows::dropAttention(xcb_window_t id)
{
    const xcb_atom_t attention = m_connection.atom(XAtom::WmStateDemandsAttention);
    const std::vector<xcb_atom_t> states = m_connection.readAtoms(id, m_wmState);
    if (std::find(states.begin(), states.end(), attention) == states.end())
        return;
    const uint32_t remove = 0;
    m_connection.sendToRoot(id, m_wmState, {remove, attention, 0, 1, 0});
}

// A window that refuses the focus (input hint false) must not offer WM_TAKE_FOCUS either:
// window managers then count it as focusable, list it in their switchers and hand it
// the focus, which it ignores, so the focus stays where it was.
void X11CompanionWindows::leaveFocusProtocol(xcb_window_t id)
{
    const xcb_atom_t protocols = m_connection.atom(XAtom::WmProtocols);
    std::vector<xcb_atom_t> kept = m_connection.readAtoms(id, protocols);
    const auto dropped = std::remove(kept.begin(), kept.end(), m_connection.atom(XAtom::WmTakeFocus));
    if (dropped == kept.end())
        return;
    kept.erase(dropped, kept.end());
    xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32, uint32_t(kept.size()),
                        kept.data());
}

// Whether the running window manager is icewm, asked once: the answer only picks the
// window type that keeps companions out of its switcher.
bool X11CompanionWindows::windowManagerIsIceWM()
{
    if (!m_iceWM)
        m_iceWM = windowManagerName().startsWith("IceWM");
    return *m_iceWM;
}

// The name the window manager gives itself on its check window, or empty.
QByteArray X11CompanionWindows::windowManagerName() const
{
    const QByteArray check = m_connection.readProperty(m_connection.rootWindow(), m_connection.atom(XAtom::SupportingWmCheck), XCB_ATOM_WINDOW);
    if (check.size() != int(sizeof(xcb_window_t)))
        return {};
    xcb_window_t window = 0;
    std::memcpy(&window, check.constData(), sizeof window);
    return m_connection.readProperty(window, m_connection.atom(XAtom::WmName), m_connection.atom(XAtom::Utf8String));
}
