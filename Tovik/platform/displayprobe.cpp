#include "platform/displayprobe.h"

namespace DisplayProbe {

// Builds without X11 never start the toolkit on an X server: nothing to ask.
bool canOpenX(const std::string &)
{
    return true;
}

} // namespace DisplayProbe
