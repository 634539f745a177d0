#pragma once

#include <string>

// Asks the display server before the toolkit does: the toolkit aborts when it cannot
// connect, with advice that does not apply.
namespace DisplayProbe {

/// Whether an X server accepts a connection at `name` (":0", "host:1.0"); false for an
/// empty name. Builds without X11 answer true: their toolkit opens no X display.
bool canOpenX(const std::string &name);

} // namespace DisplayProbe
