/*
 * Feeds the journal's to-dos into a scheduler, hands each reminder that falls due to a desk that
 * tells it, and keeps the tray's label in step with the next one. The constructor builds the chain
 * from notifier to scheduler to desk, connects it, and only then loads the first tasks. Later
 * journal edits take the same path through setTasks(). The scheduler, the desk and the label share
 * one clock.
 */
#include "ui/app/petreminders.h"

#include "core/reminders/reminderchoices.h"
#include "core/reminders/wallclockalarm.h"
#include "ui/app/petcontroller.h"
#include "ui/desktop/desktopnotifications.h"
#include "ui/desktop/trayicon.h"
#include "ui/journal/notestodocontroller.h"
#include "ui/reminders/reminderdesk.h"
#include "ui/reminders/remindernotifier.h"

#include <QLocale>

PetReminders::PetReminders(PetController &owl, WindowPlatform &platform, TrayIcon *tray,
                           std::unique_ptr<ReminderNotifier> notifier, ReminderScheduler::Clock clock,
                           std::unique_ptr<WallClockAlarm> alarm, QObject *parent)
    : QObject(parent)
    , m_owl(owl)
    , m_tray(tray)
    , m_clock(clock ? clock : ReminderScheduler::Clock([] { return QDateTime::currentDateTime(); }))
{
    if (!notifier) {
        // Parented to this object, so it is deleted only after the members, among them the
        // notifier that holds a pointer to it.
        m_notifications = new DesktopNotifications(this);
        notifier = std::make_unique<ReminderNotifier>(m_notifications);
    }
    m_notifier = std::move(notifier);
    m_scheduler = std::make_unique<ReminderScheduler>(m_clock, std::move(alarm));

    NotesTodoController &journal = owl.journal();
    // These callbacks hold the owl by reference, so the controller must outlive the desk.
    ReminderDesk::Owl deskOwl{
        [&owl] { return owl.petWindow() && !owl.presence().offScreen(); },
        [&owl] { owl.attendReminder(); },
        [&owl] { return owl.owlGeometry(); },
        [&owl] { return owl.owlUsableArea(); },
        [&owl] { owl.openNotesTodo(); },
    };
    m_desk = std::make_unique<ReminderDesk>(journal, *m_notifier, platform, std::move(deskOwl), m_clock);

    connect(m_scheduler.get(), &ReminderScheduler::due, m_desk.get(), &ReminderDesk::remind);
    connect(m_scheduler.get(), &ReminderScheduler::nextChanged, this, &PetReminders::nameNext);
    connect(&owl, &PetController::onScreenChanged, m_desk.get(), &ReminderDesk::owlPresenceChanged);
    // Other sessions' changes come in through the journal's file watcher as well.
    connect(&journal, &NotesTodoController::tasksChanged, m_scheduler.get(),
            [this, &journal] { m_scheduler->setTasks(journal.data().todos); });
    // Comes after the connections, so a reminder already due at start finds the desk listening.
    m_scheduler->setTasks(journal.data().todos);
    // Labels the tray even if loading the tasks did not signal a change.
    nameNext();
}

PetReminders::~PetReminders()
{
    // The desk talks to the notifier, so it goes first.
    m_desk.reset();
}

void PetReminders::nameNext()
{
    if (!m_tray)
        return;
    const std::optional<Reminder> next = m_scheduler->next();
    if (!next) {
        // Empty texts replace the label of a reminder that is no longer pending.
        m_tray->setNextReminder(QString(), QString());
        return;
    }
    // Named when the next one changes only: no timer runs to rename it at midnight.
    m_tray->setNextReminder(ReminderChoices::lastingLabel(next->at, m_clock(), QLocale()), next->text);
}
