/*
 * Default window handling through plain toolkit calls; a platform overrides what it must do
 * differently, and the empty bodies are hooks it may ignore.
 */
#include "platform/windowplatform.h"

#include <QRegion>
#include <QWidget>

void WindowPlatform::setDrawnShape(QWidget *window, const QRegion &shape)
{
    window->setMask(shape);
}

void WindowPlatform::setPressableShape(QWidget *, const QRegion &)
{
}

void WindowPlatform::preparePanelWindow(QWidget *)
{
}

QMargins WindowPlatform::frameExtents(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // Right and bottom edges are inclusive in both rectangles, so the differences need no
    // correction by one.
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Runs the callback before returning, as nothing has to be waited for here.
void WindowPlatform::whenFrameKnown(QWidget *, std::function<void()> then)
{
    then();
}

void WindowPlatform::placeClientArea(QWidget *window, const QRect &rect)
{
    window->setGeometry(rect);
}

void WindowPlatform::setKeptAbove(QWidget *window, bool above)
{
    // Leaving early spares a visible window a needless hide and show.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above)
        return;
    // A change of flags hides the window.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, above);
    if (visible)
        window->show();
}

void WindowPlatform::activate(QWidget *window)
{
    window->activateWindow();
}

void WindowPlatform::stackAbove(QWidget *window, QWidget *)
{
    // The sibling is ignored: this raises the window above all others it can, not just that one.
    window->raise();
}

void WindowPlatform::followFullscreen() {}
