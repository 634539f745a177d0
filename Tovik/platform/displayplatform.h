#pragma once

#include <functional>
#include <string>
#include <vector>

namespace DisplayPlatform {

/// The command line to start the toolkit with. In a Wayland session where the user has
/// not chosen a toolkit platform, it asks for X11 (XWayland), because Wayland does not
/// let a client place its own windows. `env` looks up an environment variable.
std::vector<std::string> startupArguments(const std::vector<std::string> &arguments,
                                          const std::function<std::string(const char *)> &env);

} // namespace DisplayPlatform
