#include "core/session/displayplatform.h"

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

std::optional<std::string> xDisplayName(const std::vector<std::string> &arguments,
                                        const std::function<std::string(const char *)> &env)
{
    // The toolkit's own reading: "--x" is taken as "-x", a value follows its option, and
    // the command line beats the environment.
    auto argumentValue = [&arguments](const std::string &option) -> std::optional<std::string> {
        std::optional<std::string> value;
        for (size_t i = 1; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == option || arguments[i] == "-" + option)
                value = arguments[++i];
        }
        return value;
    };
    const std::string platform = argumentValue("-platform").value_or(env("QT_QPA_PLATFORM"));
    if (platform.empty()) {
        // The toolkit picks Wayland itself in some Wayland sessions.
        const bool mayUseWayland = env("XDG_SESSION_TYPE") == "wayland" || !env("WAYLAND_DISPLAY").empty();
        if (mayUseWayland && env("DISPLAY").empty())
            return std::nullopt;
    } else if (platform != "xcb" && platform.rfind("xcb:", 0) != 0) {
        return std::nullopt;
    }
    return argumentValue("-display").value_or(env("DISPLAY"));
}

QuietToolkitBridge::QuietToolkitBridge()
    : m_wasSet(qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
    , m_previous(qgetenv("NO_AT_BRIDGE"))
{
    qputenv("NO_AT_BRIDGE", "1");
}

QuietToolkitBridge::~QuietToolkitBridge()
{
    if (m_wasSet)
        qputenv("NO_AT_BRIDGE", m_previous);
    else
        qunsetenv("NO_AT_BRIDGE");
}

} // namespace DisplayPlatform
