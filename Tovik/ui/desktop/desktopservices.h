#pragma once

#include "core/session/platformservices.h"
#include "core/session/urlopener.h"

#include <memory>

// The real desktop: XDG folders, the artwork folder beside the program, the toolkit's
// alert sound, the default browser and the window platform of the running display.
class DesktopServices final : public PlatformServices {
public:
    /// Made once the application exists: the window platform asks the toolkit which display it uses.
    DesktopServices();
    ~DesktopServices() override;
    DesktopServices(const DesktopServices &) = delete;
    DesktopServices &operator=(const DesktopServices &) = delete;

    QString resourceFolder() const override;
    QString dataFolder() const override;
    QString stateFolder() const override;
    void beep() override;
    bool openUrl(const QUrl &url, OpenFinished finished) override;
    WindowPlatform &windowPlatform() override;

private:
    UrlOpener m_opener;
    std::unique_ptr<WindowPlatform> m_windowPlatform;
};
