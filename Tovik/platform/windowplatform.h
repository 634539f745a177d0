#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QRegion;
class QWidget;

// The few things about desktop windows that the toolkit leaves to each platform.
class WindowPlatform : public QObject {
    Q_OBJECT
public:
    ~WindowPlatform() override = default;

    /// The implementation for the platform the application runs on (X11 with an xcb
    /// connection, else the toolkit's own ways). Made once the application exists.
    static std::unique_ptr<WindowPlatform> create();

    /// Marks a created but not yet shown window as a desktop companion: no taskbar or
    /// pager entry, no place in the window switcher or the focus protocol, and shown on
    /// every workspace. Called again before a window that was hidden is shown again.
    virtual void prepareCompanionWindow(QWidget *window) = 0;

    /// Puts a shown `window` directly above `sibling` (both top-level), asking the window
    /// manager where there is one.
    virtual void stackAbove(QWidget *window, QWidget *sibling);

    /// Marks a created but not yet shown panel window to be shown on every workspace.
    virtual void preparePanelWindow(QWidget *window);

    /// The decorations the window manager puts around `window` (title bar included). For a
    /// window that has not been decorated yet, the window manager's estimate once
    /// whenFrameKnown() has brought it in, else the last decorations seen.
    virtual QMargins frameExtents(QWidget *window);

    /// Calls `then` once frameExtents(window) gives the window manager's own figures: at once
    /// where they are known, else when it has answered the request for them, or has not
    /// answered in time. Nothing waits meanwhile; `then` is dropped if `window` goes first.
    virtual void whenFrameKnown(QWidget *window, std::function<void()> then);

    /// Puts a shown window's client area (without decorations) at `rect`, also when the toolkit
    /// believes it is there already (a window manager may have placed it elsewhere on mapping).
    virtual void placeClientArea(QWidget *window, const QRect &rect);

    /// Lets a panel window stay above ordinary windows, or stops it doing so, so that a
    /// window coming up next goes over it. A hidden window takes its flags again when shown.
    virtual void setKeptAbove(QWidget *window, bool above);

    /// Gives a shown window the keyboard focus, in a way window managers do not refuse to a
    /// program the user is not using at the moment.
    virtual void activate(QWidget *window);

    /// Whether a compositor blends translucent windows with what lies below. Without
    /// one, translucent pixels are drawn over black.
    virtual bool hasCompositor() const = 0;

    /// Limits what is shown of a window to `shape` (logical coordinates). Each change makes
    /// the window be drawn again, so callers change it rarely.
    virtual void setDrawnShape(QWidget *window, const QRegion &shape);
    /// Limits the part of a window that takes presses to `shape`; presses elsewhere fall
    /// through to what lies below. Cheap; a no-op where the platform cannot do it.
    virtual void setPressableShape(QWidget *window, const QRegion &shape);

    /// Starts telling, through activeFullscreenChanged(), whether the window the user works in
    /// fills its screen. A no-op where the platform cannot tell.
    virtual void followFullscreen();

Q_SIGNALS:
    /// A compositor started or stopped: windows shaped for the one case reshape for the other.
    void compositorChanged();
    /// The active window became fullscreen over `area` (logical coordinates), or stopped
    /// being so, or another window became active: a null `area` when it is not fullscreen.
    /// Sent only when the area changes.
    void activeFullscreenChanged(const QRect &area);
};
