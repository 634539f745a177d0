/*
 * Turns the task list into reminders and runs one cycle, check(), after each task change and each
 * ring: emit what is due, set the alarm for what follows, then announce a changed next.
 */
#include "core/reminders/reminderscheduler.h"

#include "core/reminders/wallclockalarm.h"

// m_startedAt calls m_clock, which works because the header declares m_clock first.
ReminderScheduler::ReminderScheduler(Clock clock, std::unique_ptr<WallClockAlarm> alarm, QObject *parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_alarm(alarm ? std::move(alarm) : WallClockAlarm::create())
    , m_startedAt(m_clock())
{
    connect(m_alarm.get(), &WallClockAlarm::rang, this, &ReminderScheduler::check);
}

ReminderScheduler::~ReminderScheduler() = default;

void ReminderScheduler::setTasks(const QList<TodoItem> &tasks)
{
    QList<Reminder> reminders;
    for (const TodoItem &task : tasks) {
        if (!task.isDone && task.remindAt.isValid())
            reminders.append(Reminder{task.id, task.remindAt, task.text});
    }
    m_schedule.setReminders(std::move(reminders));
    check();
}

void ReminderScheduler::check()
{
    const QDateTime now = m_clock();
    // takeDue marks the whole batch before the first signal goes out, so a slot that re-enters
    // check() does not get it again.
    for (const Reminder &reminder : m_schedule.takeDue(now))
        Q_EMIT due(reminder, reminder.at < m_startedAt);
    const std::optional<Reminder> next = m_schedule.next();
    if (next)
        m_alarm->arm(next->at);
    else
        m_alarm->disarm();
    if (next != m_next) {
        m_next = next;
        Q_EMIT nextChanged();
    }
}
