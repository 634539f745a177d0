#include "displayplatform.h"

#include <algorithm>

namespace DisplayPlatform {

std::vector<std::string> startupArguments(const std::vector<std::string> &arguments,
                                          const std::function<std::string(const char *)> &env)
{
    const bool platformOnCommandLine = std::any_of(arguments.begin(), arguments.end(), [](const std::string &arg) {
        return arg == "-platform" || arg == "--platform" || arg.rfind("-platform=", 0) == 0;
    });
    // A session-wide choice of Wayland ("wayland", "wayland-egl", "wayland;xcb") is what
    // this program cannot work with; any other choice (xcb, offscreen, ...) stands.
    const std::string sessionPlatform = env("QT_QPA_PLATFORM");
    const bool platformChosen =
        platformOnCommandLine || (!sessionPlatform.empty() && sessionPlatform.rfind("wayland", 0) != 0);
    const bool waylandSession = env("XDG_SESSION_TYPE") == "wayland" || !env("WAYLAND_DISPLAY").empty();
    const bool xwaylandAvailable = !env("DISPLAY").empty();
    std::vector<std::string> result = arguments;
    if (!platformChosen && waylandSession && xwaylandAvailable) {
        // Inserted right after the program name; the toolkit consumes it.
        const auto at = result.empty() ? result.end() : result.begin() + 1;
        result.insert(at, {"-platform", "xcb"});
    }
    return result;
}

} // namespace DisplayPlatform
