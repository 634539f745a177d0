/*
 * Keeps a cached answer to whether the compositor selection has an owner. The constructor
 * subscribes to owner changes through XFixes, then reads the current owner; handleEvent() updates
 * the cache from matching events and emits changed() when the answer flips. Without that
 * subscription, hasCompositor() asks the server on each call, a blocking round trip.
 */
#include "platform/x11/x11compositorwatch.h"

#include "platform/x11/xcbconnection.h"

#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

X11CompositorWatch::X11CompositorWatch(const XcbConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_compositorSelection(connection.atom(XAtom::CompositorSelection))
{
    xcb_connection_t *c = m_connection.get();
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (xfixes && xfixes->present && screen && m_compositorSelection != XCB_ATOM_NONE) {
        // The version must be agreed on before any other request of the extension.
        std::free(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        // The server assigns extension event codes at run time, so the code is its base plus the
        // offset.
        m_selectionNotify = uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        xcb_xfixes_select_selection_input(c, screen->root, m_compositorSelection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(c);
        m_following = true;
    }
    // Asked after the selection is watched, so that no change falls in between.
    m_composited = queryCompositor();
}

void X11CompositorWatch::handleEvent(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    // Without a subscription m_selectionNotify stays 0, which is also the response type of an
    // error, so m_following is checked before the fields are trusted.
    if (!m_following || notify->selection != m_compositorSelection)
        return;
    // A destroyed owner window or a closed client counts as no compositor, whatever owner the
    // event names.
    const bool composited = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                            && notify->owner != XCB_WINDOW_NONE;
    // A handover from one live owner to another keeps the value true and emits nothing.
    if (composited != m_composited) {
        m_composited = composited;
        Q_EMIT changed();
    }
}

bool X11CompositorWatch::hasCompositor() const
{
    return m_following ? m_composited : queryCompositor();
}

bool X11CompositorWatch::queryCompositor() const
{
    if (m_compositorSelection == XCB_ATOM_NONE)
        return false;
    xcb_connection_t *c = m_connection.get();
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_compositorSelection), nullptr), &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}
