/*
 * Forwards calls to the desktop's notifications and relays their signals unchanged.
 */
#include "ui/reminders/remindernotifier.h"

ReminderNotifier::ReminderNotifier(DesktopNotifications *notifications, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
{
    if (!notifications)
        return;
    connect(notifications, &DesktopNotifications::actionInvoked, this, &ReminderNotifier::actionInvoked);
    connect(notifications, &DesktopNotifications::closed, this, &ReminderNotifier::closed);
    connect(notifications, &DesktopNotifications::serverAppeared, this, &ReminderNotifier::serverAppeared);
}

uint ReminderNotifier::notify(const QString &summary, const QString &body, const QList<Action> &actions)
{
    // The QPointer turns null once the notifications object is destroyed, so a late call answers
    // 0, just as with no server.
    return m_notifications ? m_notifications->notify(summary, body, actions) : 0;
}

void ReminderNotifier::close(uint id)
{
    if (m_notifications)
        m_notifications->close(id);
}
