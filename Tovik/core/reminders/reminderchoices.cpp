#include "core/reminders/reminderchoices.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

QTimeZone zoneOf(const QDateTime &now)
{
    return now.timeSpec() == Qt::TimeZone ? now.timeZone() : QTimeZone::systemTimeZone();
}

// A wall-clock time of `now`'s zone as the instant it is, with the offset it has then.
QDateTime at(QDate day, QTime time, const QDateTime &now)
{
    // QDateTime moves a time that a spring-forward skips past the gap: 02:30 becomes 03:30.
    const QDateTime zoned(day, time, now.timeSpec() == Qt::TimeZone ? now.timeZone() : QTimeZone::systemTimeZone());
    return zoned.toOffsetFromUtc(zoned.offsetFromUtc());
}

// The locale's short time, to the minute: some short forms (the C locale's) carry seconds.
QString minuteOf(QTime time, const QLocale &locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return locale.toString(time, locale.timeFormat(QLocale::ShortFormat).remove(seconds));
}

// "Thu 24 Dec 18:30": a day further off than yesterday or tomorrow.
QString dayAndTime(QDate day, const QString &time, const QLocale &locale)
{
    return QCoreApplication::translate("ReminderChoices", "%1 %2", "a reminder's date, then its time")
        .arg(locale.toString(day, QStringLiteral("ddd d MMM")), time);
}

} // namespace

namespace ReminderChoices {

QDateTime withOffset(const QDateTime &at, const QDateTime &now)
{
    const QDateTime zoned = at.toTimeZone(zoneOf(now));
    return zoned.toOffsetFromUtc(zoned.offsetFromUtc());
}

QDateTime inOneHour(const QDateTime &now)
{
    const QDateTime later = withOffset(now.addSecs(3600), now);
    return later.addSecs(-later.time().second()).addMSecs(-later.time().msec());
}

std::optional<QDateTime> thisEvening(const QDateTime &now)
{
    const QDateTime local = now.toTimeZone(zoneOf(now));
    if (local.time().hour() >= kEveningHour)
        return std::nullopt;
    return at(local.date(), QTime(kEveningHour, 0), now);
}

QDateTime tomorrowMorning(const QDateTime &now)
{
    const QDateTime local = now.toTimeZone(zoneOf(now));
    return at(local.date().addDays(1), QTime(kMorningHour, 0), now);
}

QString label(const QDateTime &when, const QDateTime &now, const QLocale &locale)
{
    const QDateTime local = when.toTimeZone(zoneOf(now));
    const QString time = minuteOf(local.time(), locale);
    const qint64 days = now.toTimeZone(zoneOf(now)).date().daysTo(local.date());
    if (days == 0)
        return time;
    if (days == 1)
        return QCoreApplication::translate("ReminderChoices", "Tomorrow %1", "a reminder's day and time").arg(time);
    if (days == -1)
        return QCoreApplication::translate("ReminderChoices", "Yesterday %1", "a reminder's day and time").arg(time);
    return dayAndTime(local.date(), time, locale);
}

QString lastingLabel(const QDateTime &when, const QDateTime &now, const QLocale &locale)
{
    const QDateTime local = when.toTimeZone(zoneOf(now));
    const QString time = minuteOf(local.time(), locale);
    if (now.toTimeZone(zoneOf(now)).date() == local.date())
        return time;
    return dayAndTime(local.date(), time, locale);
}

} // namespace ReminderChoices
