/*
 * Tests whether an X display can be opened by connecting to it, then disconnecting even after a
 * failed attempt.
 */
#include "platform/displayprobe.h"

#include <xcb/xcb.h>

namespace DisplayProbe {

bool canOpenX(const std::string &name)
{
    if (name.empty())
        return false;
    xcb_connection_t *connection = xcb_connect(name.c_str(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

} // namespace DisplayProbe
