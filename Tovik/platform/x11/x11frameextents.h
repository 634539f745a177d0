#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <vector>

class QTimer;
class QWidget;
class XcbConnection;

// The decorations the window manager puts around the windows (_NET_FRAME_EXTENTS): read
// when asked, and asked of the window manager for a window not decorated yet.
class X11FrameExtents final : public QObject {
    Q_OBJECT
public:
    /// Reads and asks on `connection`, which must outlive it.
    X11FrameExtents(const XcbConnection &connection, QObject *parent);

    /// The window manager's figures for `window` in logical pixels, else the last ones seen;
    /// none before any were seen.
    std::optional<QMargins> frameExtents(QWidget *window);
    /// Calls `then` once the window manager's figures for `window` are known, or it has not
    /// answered in time; dropped if `window` goes first.
    void whenFrameKnown(QWidget *window, std::function<void()> then);
    /// Notes a change of a waited-for window's frame extents.
    void handleEvent(const xcb_generic_event_t *event);

private:
    // What is still to run about one window once the window manager answers for its frame.
    struct FrameWait {
        QPointer<QWidget> window;
        QPointer<QTimer> patience;
        std::vector<std::function<void()>> then;
    };

    void frameExtentsChanged(xcb_window_t id);
    void frameKnown(xcb_window_t id);
    static QMargins toLogical(QWidget *window, const QMargins &device);
    std::optional<QMargins> readFrameExtents(xcb_window_t id) const;

    const XcbConnection &m_connection;
    xcb_atom_t m_frameExtents;
    QHash<xcb_window_t, FrameWait> m_frameWaits; // windows whose frame the window manager was asked for
    QMargins m_lastFrameExtents;
};
