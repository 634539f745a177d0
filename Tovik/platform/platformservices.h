#pragma once

#include <QString>
#include <QUrl>

// What the behaviour needs from the desktop beyond windows: where its files live, the
// alert sound and the browser. Tests substitute their own to observe and redirect them.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    /// The artwork folder; empty when there is none.
    virtual QString resourceFolder() const = 0;
    /// The user's data folder under which "Tovik/" lives.
    virtual QString applicationSupportFolder() const = 0;
    /// Plays the system alert sound once.
    virtual void beep() = 0;
    /// Hands a web address to the default browser; answers whether it was accepted.
    virtual bool openUrl(const QUrl &url) = 0;
};
