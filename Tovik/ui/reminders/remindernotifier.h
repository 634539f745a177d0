#pragma once

#include "ui/desktop/desktopnotifications.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// What the reminders' desk tells the desktop's notifications: a thin seam over
// DesktopNotifications, so that tests can stand in for the notification server.
class ReminderNotifier : public QObject {
    Q_OBJECT
public:
    using Action = DesktopNotifications::Action;

    /// A notifier that shows through `notifications` (none: nothing is ever shown).
    explicit ReminderNotifier(DesktopNotifications *notifications, QObject *parent = nullptr);

    /// Shows a notification; answers its id, 0 when there is no server to show it.
    virtual uint notify(const QString &summary, const QString &body, const QList<Action> &actions);
    /// Takes notification `id` off the screen.
    virtual void close(uint id);

Q_SIGNALS:
    /// The person chose the action `key` of notification `id`.
    void actionInvoked(uint id, const QString &key);
    /// Notification `id` went; `dismissed` when the person closed it.
    void closed(uint id, bool dismissed);
    /// A notification server came: what waited for one may be sent now.
    void serverAppeared();

private:
    QPointer<DesktopNotifications> m_notifications;
};
