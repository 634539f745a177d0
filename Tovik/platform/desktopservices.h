#pragma once

#include "platformservices.h"
#include "urlopener.h"

// The real desktop: XDG folders, the artwork folder beside the program, the toolkit's
// alert sound and the default browser.
class DesktopServices final : public PlatformServices {
public:
    QString resourceFolder() const override;
    QString applicationSupportFolder() const override;
    void beep() override;
    bool openUrl(const QUrl &url, OpenFinished finished) override;
    WindowPlatform &windowPlatform() override;

private:
    UrlOpener m_opener;
};
