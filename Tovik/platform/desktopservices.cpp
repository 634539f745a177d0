/*
 * Forwards each request straight to AppFiles or the toolkit, adding no checks of its own, and
 * hands any answer back unchanged.
 */
#include "desktopservices.h"

#include "appfiles.h"

#include <QApplication>
#include <QDesktopServices>

QString DesktopServices::resourceFolder() const
{
    return AppFiles::resourceFolder();
}

QString DesktopServices::applicationSupportFolder() const
{
    return AppFiles::applicationSupportFolder();
}

void DesktopServices::beep()
{
    QApplication::beep();
}

bool DesktopServices::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
