#pragma once

#include <functional>
#include <QByteArray>

#include <optional>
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

/// The X display the toolkit is going to open when started with `arguments` (as
/// startupArguments() gives them): the -display argument, else $DISPLAY; empty when neither
/// names one. Nothing when it is going to use another platform (Wayland, offscreen, a list
/// of platforms to try), which the toolkit checks on its own.
std::optional<std::string> xDisplayName(const std::vector<std::string> &arguments,
                                        const std::function<std::string(const char *)> &env);

/// While it lives, a GTK desktop theme that starts GTK inside this program does not register
/// GTK's own accessibility bridge: that would put a second, empty "tovik" beside the real one
/// before screen readers. The variable is put back as it was, so that programs started later
/// (the browser) keep theirs.
class QuietToolkitBridge {
public:
    QuietToolkitBridge();
    ~QuietToolkitBridge();
    QuietToolkitBridge(const QuietToolkitBridge &) = delete;
    QuietToolkitBridge &operator=(const QuietToolkitBridge &) = delete;

private:
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace DisplayPlatform
