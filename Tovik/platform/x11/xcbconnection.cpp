#include "platform/x11/xcbconnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Each XAtom's name, in the order of XAtom.
struct AtomName {
    XAtom atom;
    const char *name;
};
constexpr std::array<AtomName, std::size_t(XAtom::Count)> kAtomNames{{
    {XAtom::CompositorSelection, "_NET_WM_CM_S0"},
    {XAtom::WmState, "_NET_WM_STATE"},
    {XAtom::WmStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
    {XAtom::WmStateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
    {XAtom::WmStateSticky, "_NET_WM_STATE_STICKY"},
    {XAtom::WmStateAbove, "_NET_WM_STATE_ABOVE"},
    {XAtom::WmStateFullscreen, "_NET_WM_STATE_FULLSCREEN"},
    {XAtom::WmStateDemandsAttention, "_NET_WM_STATE_DEMANDS_ATTENTION"},
    {XAtom::WmDesktop, "_NET_WM_DESKTOP"},
    {XAtom::WmWindowType, "_NET_WM_WINDOW_TYPE"},
    {XAtom::WmWindowTypeNotification, "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
    {XAtom::WmWindowTypeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
    {XAtom::FrameExtents, "_NET_FRAME_EXTENTS"},
    {XAtom::RequestFrameExtents, "_NET_REQUEST_FRAME_EXTENTS"},
    {XAtom::ActiveWindow, "_NET_ACTIVE_WINDOW"},
    {XAtom::SupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
    {XAtom::WmName, "_NET_WM_NAME"},
    {XAtom::Utf8String, "UTF8_STRING"},
    {XAtom::WmProtocols, "WM_PROTOCOLS"},
    {XAtom::WmTakeFocus, "WM_TAKE_FOCUS"},
}};

constexpr bool listsEveryAtomInOrder()
{
    for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
        if (std::size_t(kAtomNames[i].atom) != i || kAtomNames[i].name == nullptr)
            return false;
    }
    return true;
}
static_assert(listsEveryAtomInOrder(), "kAtomNames names every XAtom, in the enum's order");

} // namespace

XcbConnection::XcbConnection(xcb_connection_t *connection)
    : m_connection(connection)
{
    // Every request first, then the replies: the server answers them in one go.
    std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> cookies{};
    for (std::size_t i = 0; i < kAtomNames.size(); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(kAtomNames[i].name)), kAtomNames[i].name);
    for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookies[i], nullptr), &std::free);
        m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
}

// Selects the events this client gets about `id`. A window that is gone by now answers
// with an error nobody needs to see.
void XcbConnection::listenTo(xcb_window_t id, uint32_t mask) const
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
bool XcbConnection::isOwnWindow(xcb_window_t id) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    return id != XCB_WINDOW_NONE && (id & ~setup->resource_id_mask) == setup->resource_id_base;
}

// A window's property as stored, when it has the given type; empty otherwise.
QByteArray XcbConnection::readProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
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
std::vector<xcb_atom_t> XcbConnection::readAtoms(xcb_window_t window, xcb_atom_t property) const
{
    const QByteArray bytes = readProperty(window, property, XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> atoms(std::size_t(bytes.size()) / sizeof(xcb_atom_t));
    if (!atoms.empty())
        std::memcpy(atoms.data(), bytes.constData(), atoms.size() * sizeof(xcb_atom_t));
    return atoms;
}

xcb_window_t XcbConnection::rootWindow() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

void XcbConnection::sendToRoot(xcb_window_t id, xcb_atom_t type, std::array<uint32_t, 5> data) const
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
