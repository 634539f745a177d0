#pragma once

#include <functional>
#include <string>
#include <vector>

namespace DisplayPlatform {

/// The command line to start the toolkit with. In a Wayland session with XWayland it asks
/// for X11, because Wayland does not let a client place its own windows; that holds also
/// when QT_QPA_PLATFORM asks the whole session for Wayland. A -platform on Tovik's own
/// command line, or a QT_QPA_PLATFORM naming another platform, is left alone.
/// `env` looks up an environment variable.
std::vector<std::string> startupArguments(const std::vector<std::string> &arguments,
                                          const std::function<std::string(const char *)> &env);

} // namespace DisplayPlatform
