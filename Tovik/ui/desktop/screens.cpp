/*
 * Turns the toolkit's screen rectangles into Frames measured from the primary screen's bottom
 * edge.
 */
#include "ui/desktop/screens.h"

#include "core/geometry/screenspace.h"

#include <QGuiApplication>
#include <QScreen>

namespace Screens {

int primaryBottom()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Not QRect::bottom(), which is one less: y 0 and height 1080 give 1080.
    return primary ? primary->geometry().y() + primary->geometry().height() : 0;
}

std::optional<Frame> visibleFrame(const QScreen *screen)
{
    if (!screen)
        return std::nullopt;
    return ScreenSpace::fromToolkit(screen->availableGeometry(), primaryBottom());
}

std::optional<Frame> primaryVisibleFrame()
{
    return visibleFrame(QGuiApplication::primaryScreen());
}

} // namespace Screens
