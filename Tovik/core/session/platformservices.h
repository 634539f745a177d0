#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class WindowPlatform;

// What the behaviour needs from the desktop: where its files live, the alert sound, the
// browser and the window platform. Tests substitute their own to observe and redirect them.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    /// The artwork folder; empty when there is none.
    virtual QString resourceFolder() const = 0;
    /// The user's data folder under which "Tovik/" lives.
    virtual QString dataFolder() const = 0;
    /// The user's state folder under which "Tovik/" keeps what is remembered between runs
    /// (where the owl was left); empty keeps nothing.
    virtual QString stateFolder() const { return {}; }
    /// Plays the system alert sound once.
    virtual void beep() = 0;
    /// Told whether opening an address went through in the end.
    using OpenFinished = std::function<void(bool)>;
    /// Hands a web address to the default browser without waiting for it, and answers
    /// whether that got under way. `finished`, when set, is called later on the main thread
    /// with whether it went through; possibly only when the browser exits.
    virtual bool openUrl(const QUrl &url, OpenFinished finished) = 0;
    /// What the desktop's windows can do beyond the toolkit: stacking, frames, shapes.
    virtual WindowPlatform &windowPlatform() = 0;
};
