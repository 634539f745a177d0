#include "platform/x11/x11windowplatform.h"

#include <memory>

bool X11WindowPlatform::hasCompositor() const
{
    return m_following ? m_composited : queryCompositor();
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
