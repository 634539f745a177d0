#pragma once

#include "core/reminders/reminder.h"

#include <QList>
#include <QSet>

#include <optional>

// Which reminders are due at a given time, each given out once: a reminder is told by its
// task and its instant, so one moved to another time (Later) is due again then, while the
// clock set back never makes one due a second time. Costs nothing until a time is asked about.
class ReminderSchedule {
public:
    /// Replaces the reminders; those given out before and still there stay given out.
    void setReminders(QList<Reminder> reminders);
    /// The reminders due at `now` (at or before it) not given out yet, earliest first; they
    /// count as given out from now on.
    QList<Reminder> takeDue(const QDateTime &now);
    /// The earliest reminder not given out yet, due or not; none when every one was.
    std::optional<Reminder> next() const;
    /// How many reminders there are, given out or not.
    qsizetype size() const { return m_reminders.size(); }

private:
    static QString keyOf(const Reminder &reminder);

    QList<Reminder> m_reminders; // earliest first
    QSet<QString> m_givenOut;
};
