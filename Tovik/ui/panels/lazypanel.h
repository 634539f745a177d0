#pragma once

#include "ui/panels/controlswindow.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class WindowPlatform;

// A panel made on its first opening and kept for the whole run: a controller, made by a
// factory, and the window around the view it makes. The window goes before its controller.
// `Controller` is any controller with `QWidget *makeView()`.
template<class Controller>
class LazyPanel {
public:
    using Factory = std::function<std::unique_ptr<Controller>()>;

    /// A holder for a panel titled `title` whose content area is `size`; nothing is made yet.
    LazyPanel(QString title, QSize size, Factory make)
        : m_title(std::move(title))
        , m_size(size)
        , m_make(std::move(make))
    {
    }

    /// The controller, made now when it was not yet; its view is built with the window.
    Controller &made()
    {
        if (!m_controller)
            m_controller = m_make();
        return *m_controller;
    }

    /// The panel's window; the first call makes the controller unless made, and builds the
    /// window around its view on `platform`; later calls answer the same window.
    ControlsWindow &window(WindowPlatform &platform)
    {
        if (!m_window) {
            made();
            m_window = std::make_unique<ControlsWindow>(m_controller->makeView(), m_title, m_size, platform);
        }
        return *m_window;
    }

    /// The controller once the panel has been made, else null.
    Controller *controller() const { return m_controller.get(); }
    /// The window once the panel has been made, else null.
    ControlsWindow *builtWindow() const { return m_window.get(); }

private:
    QString m_title;
    QSize m_size;
    Factory m_make;
    // In this order, so that the window is destroyed first.
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<ControlsWindow> m_window;
};
