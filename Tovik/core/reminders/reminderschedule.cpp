/*
 * Keeps the reminders sorted by time next to a set of keys for those handed out: setReminders
 * prunes that set, takeDue fills it and next skips what is in it.
 */
#include "core/reminders/reminderschedule.h"

#include <algorithm>

QString ReminderSchedule::keyOf(const Reminder &reminder)
{
    // Milliseconds since the epoch name the instant, so 09:00+01:00 and 08:00Z share one key, and
    // an edited text does not make a reminder new.
    return reminder.taskId.toString(QUuid::WithoutBraces) + u' ' + QString::number(reminder.at.toMSecsSinceEpoch());
}

void ReminderSchedule::setReminders(QList<Reminder> reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const Reminder &a, const Reminder &b) { return a.at < b.at; });
    m_reminders = std::move(reminders);
    // What was given out and is gone (done, cleared, moved) is forgotten.
    QSet<QString> still;
    for (const Reminder &reminder : std::as_const(m_reminders)) {
        if (const QString key = keyOf(reminder); m_givenOut.contains(key))
            still.insert(key);
    }
    m_givenOut = std::move(still);
}

QList<Reminder> ReminderSchedule::takeDue(const QDateTime &now)
{
    QList<Reminder> due;
    for (const Reminder &reminder : std::as_const(m_reminders)) {
        // The ascending order lets the loop stop at the first later reminder.
        if (reminder.at > now)
            break;
        if (const QString key = keyOf(reminder); !m_givenOut.contains(key)) {
            m_givenOut.insert(key);
            due.append(reminder);
        }
    }
    return due;
}

std::optional<Reminder> ReminderSchedule::next() const
{
    for (const Reminder &reminder : m_reminders) {
        if (!m_givenOut.contains(keyOf(reminder)))
            return reminder;
    }
    return std::nullopt;
}
