/*
 * Filters the whole application's events from construction until disarmed or destroyed, and calls
 * back for left presses outside the panel.
 */
#include "ui/ringmenu/outsidepresswatcher.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

OutsidePressWatcher::OutsidePressWatcher(QWidget *panel, std::function<void()> onOutside)
    : m_panel(panel)
    , m_onOutside(std::move(onOutside))
{
    QCoreApplication::instance()->installEventFilter(this);
}

OutsidePressWatcher::~OutsidePressWatcher()
{
    disarm();
}

void OutsidePressWatcher::disarm()
{
    if (!m_armed)
        return;
    m_armed = false;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool OutsidePressWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_armed || !m_panel || !watched->isWidgetType())
        return false;
    // The second press of a quick pair arrives as a double-click event, so both types count.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton)
        return false;
    const auto *widget = static_cast<QWidget *>(watched);
    // The position test also counts as inside a press that another window receives over the
    // panel's frame.
    const bool inside = widget->window() == m_panel
                        || m_panel->frameGeometry().contains(press->globalPosition().toPoint());
    // The callback may disarm this watcher, but must not delete it while the filter is running.
    if (!inside)
        m_onOutside();
    return false; // the press still reaches its window
}
