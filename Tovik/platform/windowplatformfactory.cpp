#include "platform/genericwindowplatform.h"

// Builds without X11: the toolkit's own ways everywhere.
std::unique_ptr<WindowPlatform> WindowPlatform::create()
{
    return std::make_unique<GenericWindowPlatform>();
}
