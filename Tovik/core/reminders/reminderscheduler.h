#pragma once

#include "core/journal/todoitem.h"
#include "core/reminders/reminder.h"
#include "core/reminders/reminderschedule.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class WallClockAlarm;

// Tells when the open tasks' reminders fall due by the wall clock: one alarm, set to the next
// reminder and set again after every change of the tasks and every ring (the time reached,
// the clock set, the machine woken). Reminders that fell due before it started are told as
// missed, once.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    /// A scheduler on `clock`, woken by `alarm` (the system's when null); it started at the
    /// clock's time now.
    explicit ReminderScheduler(Clock clock = {}, std::unique_ptr<WallClockAlarm> alarm = nullptr,
                               QObject *parent = nullptr);
    ~ReminderScheduler() override;

    /// The tasks changed: the open ones with a reminder are what is reminded of from now on.
    /// Those already due are told at once.
    void setTasks(const QList<TodoItem> &tasks);
    /// Looks at the clock: tells what fell due, then arms for the next.
    void check();
    /// The next reminder not told yet; none when there is none.
    std::optional<Reminder> next() const { return m_schedule.next(); }
    /// When the scheduler started.
    QDateTime startedAt() const { return m_startedAt; }

Q_SIGNALS:
    /// `reminder` fell due; `missed` when it did so before the scheduler started.
    void due(const Reminder &reminder, bool missed);
    /// The next reminder changed (see next()).
    void nextChanged();

private:
    Clock m_clock;
    std::unique_ptr<WallClockAlarm> m_alarm;
    QDateTime m_startedAt;
    ReminderSchedule m_schedule;
    std::optional<Reminder> m_next;
};
