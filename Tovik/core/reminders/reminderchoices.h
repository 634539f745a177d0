#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The reminder times the chooser offers, and how a reminder's time reads in a task's row.
// Every time is worked out in the zone of `now` (the local zone for the real clock), so a
// daylight-saving change between now and then is taken into account, and comes back with
// the UTC offset it has then, as the journal keeps it.
namespace ReminderChoices {

/// The hour "This evening" stands for, and the hour "Tomorrow morning" does.
inline constexpr int kEveningHour = 18;
inline constexpr int kMorningHour = 9;

/// An hour from `now`, to the minute.
QDateTime inOneHour(const QDateTime &now);
/// Today at the evening hour; none once that hour has begun.
std::optional<QDateTime> thisEvening(const QDateTime &now);
/// Tomorrow at the morning hour.
QDateTime tomorrowMorning(const QDateTime &now);
/// `at` in the zone of `now`, as the instant it is with that zone's UTC offset then.
QDateTime withOffset(const QDateTime &at, const QDateTime &now);

/// A reminder's time for its row, in the zone of `now`: "15:00" today, "Tomorrow 09:00",
/// "Yesterday 09:00", or the day and time ("Mon 21 Dec 09:00") further off; `locale` gives
/// the day and month names and the hour form.
QString label(const QDateTime &at, const QDateTime &now, const QLocale &locale);
/// The same without "Tomorrow" or "Yesterday", so that it stays true after midnight where it
/// is not worked out again (the tray's tooltip): "15:00" today (told before the day ends),
/// else the day and time.
QString lastingLabel(const QDateTime &at, const QDateTime &now, const QLocale &locale);

} // namespace ReminderChoices
