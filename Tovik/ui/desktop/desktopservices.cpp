/*
 * Puts the PlatformServices interface on top of AppFiles, the toolkit, the URL opener and the
 * window platform, which is created once and kept until destruction.
 */
#include "ui/desktop/desktopservices.h"

#include "core/files/appfiles.h"
#include "platform/windowplatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>

DesktopServices::DesktopServices()
    : m_windowPlatform(WindowPlatform::create())
{
}

DesktopServices::~DesktopServices() = default;

QString DesktopServices::resourceFolder() const
{
    return AppFiles::resourceFolder();
}

QString DesktopServices::dataFolder() const
{
    return AppFiles::dataFolder();
}

QString DesktopServices::stateFolder() const
{
    return AppFiles::stateFolder();
}

void DesktopServices::beep()
{
    QApplication::beep();
}

bool DesktopServices::openUrl(const QUrl &url, OpenFinished finished)
{
    if (!UrlOpener::desktopOpener().isEmpty())
        return m_opener.open(url, std::move(finished));
    // No opener program (not a free desktop): the toolkit's way, which answers at once.
    if (!QDesktopServices::openUrl(url))
        return false;
    // Deferred so that `finished` runs only after this call has returned true, as a later event.
    // With m_opener as the context object, a pending answer is dropped once this object is
    // destroyed.
    if (finished)
        QTimer::singleShot(0, &m_opener, [finished = std::move(finished)] { finished(true); });
    return true;
}

WindowPlatform &DesktopServices::windowPlatform()
{
    return *m_windowPlatform;
}
