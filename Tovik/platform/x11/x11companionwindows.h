#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>

#include <xcb/xcb.h>

#include <optional>

class QWidget;
class XcbConnection;

// The hints that make a window a desktop companion (no taskbar, pager or switcher entry, no
// focus protocol, every workspace), and the attention mark kept off such windows.
class X11CompanionWindows final : public QObject {
    Q_OBJECT
public:
    /// Hints windows on `connection`, which must outlive it.
    X11CompanionWindows(const XcbConnection &connection, QObject *parent);

    /// Sets the companion hints on a created window before it is mapped.
    void prepare(QWidget *window);
    /// Takes the attention mark off a companion window the window manager gave it to.
    void handleEvent(const xcb_generic_event_t *event);

private:
    void dropAttention(xcb_window_t id);
    void leaveFocusProtocol(xcb_window_t id);
    bool windowManagerIsIceWM();
    QByteArray windowManagerName() const;

    const XcbConnection &m_connection;
    xcb_atom_t m_wmState;
    std::optional<bool> m_iceWM;
    QSet<xcb_window_t> m_companions; // windows that never need the user's attention
};
