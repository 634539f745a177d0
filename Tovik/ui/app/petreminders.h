#pragma once

#include "core/reminders/reminderscheduler.h"
#include "core/reminders/wallclockalarm.h"
#include "ui/reminders/remindernotifier.h"

#include <QObject>

#include <memory>

class DesktopNotifications;
class PetController;
class ReminderDesk;
class TrayIcon;
class WindowPlatform;

// The reminders' wiring: the journal, read at start, feeds the schedule; what falls due goes
// to the desk, which tells it beside the owl or in a notification; the tray names the next one.
class PetReminders : public QObject {
    Q_OBJECT
public:
    /// Reminders for `owl`'s journal, told on `platform` or through `notifier` (the desktop's
    /// notifications when null), the next named in `tray` when given; `clock` and `alarm`
    /// as ReminderScheduler takes them. Reminders already due are told at once.
    PetReminders(PetController &owl, WindowPlatform &platform, TrayIcon *tray,
                 std::unique_ptr<ReminderNotifier> notifier = nullptr, ReminderScheduler::Clock clock = {},
                 std::unique_ptr<WallClockAlarm> alarm = nullptr, QObject *parent = nullptr);
    ~PetReminders() override;

    ReminderScheduler &scheduler() { return *m_scheduler; }
    ReminderDesk &desk() { return *m_desk; }

private:
    void nameNext();

    PetController &m_owl;
    TrayIcon *m_tray;
    ReminderScheduler::Clock m_clock;
    DesktopNotifications *m_notifications = nullptr;
    std::unique_ptr<ReminderNotifier> m_notifier;
    std::unique_ptr<ReminderScheduler> m_scheduler;
    std::unique_ptr<ReminderDesk> m_desk;
};
