#include "platform/genericwindowplatform.h"
#include "platform/x11/x11windowplatform.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

// X11 builds: the X11 platform where the toolkit talks to an X server, the toolkit's own
// ways elsewhere (offscreen, Wayland).
std::unique_ptr<WindowPlatform> WindowPlatform::create()
{
#if QT_CONFIG(xcb)
    // Other platform plug-ins (offscreen) may answer the X11 interface without a connection.
    auto *x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (x11 && x11->connection())
        return std::make_unique<X11WindowPlatform>(x11->connection());
#endif
    return std::make_unique<GenericWindowPlatform>();
}
