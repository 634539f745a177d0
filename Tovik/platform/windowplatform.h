#pragma once

class QRegion;
class QWidget;

// The few things about desktop windows that the toolkit leaves to each platform.
class WindowPlatform {
public:
    virtual ~WindowPlatform() = default;

    /// The implementation for the platform the application runs on.
    static WindowPlatform &instance();

    /// Marks a created but not yet shown window as a desktop companion: no taskbar or
    /// pager entry, and shown on every workspace.
    virtual void prepareCompanionWindow(QWidget *window) = 0;

    /// Whether a compositor blends translucent windows with what lies below. Without
    /// one, translucent pixels are drawn over black.
    virtual bool hasCompositor() const = 0;

    /// Limits a window to `shape` (logical coordinates): presses elsewhere fall through to
    /// what lies below. With a compositor only presses are limited, so edges stay smooth and
    /// nothing is redrawn; without one the drawing is cut to the shape as well.
    virtual void applyShape(QWidget *window, const QRegion &shape, bool composited);
};
