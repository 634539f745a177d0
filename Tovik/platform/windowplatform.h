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

    /// Shapes a window (logical coordinates): `drawn` is the part of the window that is
    /// shown at all, `pressable` the part that takes presses; presses elsewhere fall
    /// through to what lies below. Where the platform cannot limit presses on their own,
    /// `drawn` limits both.
    virtual void applyShape(QWidget *window, const QRegion &drawn, const QRegion &pressable);
};
