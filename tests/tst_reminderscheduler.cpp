/*
 * Drives the reminder scheduler with a clock and an alarm that the test controls, and checks the
 * reminder times on offer and how they read as labels. A test sets the fixture's time and then
 * rings the alarm; the scheduler reads the clock, emits due for what has come and arms the alarm
 * for the next reminder. The clock has to be set before the ring, since the ring is what makes the
 * scheduler look. The fixture gathers what was told until a test takes it. One test runs the
 * system's own alarm and waits in real time.
 */
#include "core/reminders/reminderchoices.h"
#include "core/reminders/reminderscheduler.h"
#include "core/reminders/wallclockalarm.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <random>

namespace {

// Noon in Berlin, the scenarios' minute 0.
const QDateTime kNoon(QDate(2026, 12, 18), QTime(12, 0), Qt::OffsetFromUTC, 3600);

// An alarm that remembers what it was armed for; the test rings it.
class FakeAlarm final : public WallClockAlarm {
public:
    void arm(const QDateTime &at) override { armed = at; }
    void disarm() override { armed = QDateTime(); }
    // Leaves armed untouched, so a test that then reads none or a new minute knows the scheduler
    // set it. Nothing compares the time here, which lets a test ring too early.
    void ring() { Q_EMIT rang(); }

    QDateTime armed;
};

// A scheduler on a clock the test sets, with the tasks given as "name@minute", and what it tells.
struct Fixture {
    explicit Fixture(const QDateTime &start)
        : now(start)
    {
        auto owned = std::make_unique<FakeAlarm>();
        alarm = owned.get();
        // Reads now at each call, so assigning f.now is enough to move the clock. The lambdas hold
        // this, so a Fixture has to stay where it was built.
        scheduler = std::make_unique<ReminderScheduler>([this] { return now; }, std::move(owned));
        // Connected before setTasks(), which already tells what is due at the start.
        QObject::connect(scheduler.get(), &ReminderScheduler::due, scheduler.get(),
                         [this](const Reminder &reminder, bool missed) {
                             told.append(reminder.text + (missed ? QStringLiteral("*") : QString()));
                         });
    }
    // Turns a@-10 into a task named a, due at 11:50; xa@5 is done and keeps its x. Each entry must
    // have its @, since parts.at(1) is read.
    static QList<TodoItem> tasks(const QStringList &entries)
    {
        QList<TodoItem> tasks;
        for (const QString &entry : entries) {
            const QStringList parts = entry.split(u'@');
            TodoItem task(parts.at(0));
            task.isDone = parts.at(0).startsWith(u'x');
            task.remindAt = kNoon.addSecs(parts.at(1).toLongLong() * 60);
            tasks.append(task);
        }
        return tasks;
    }
    QString takeTold()
    {
        const QString text = told.join(u' ');
        told.clear();
        return text;
    }
    QString armedMinute() const
    {
        // Whole minutes from noon: 12:30 gives 1800 / 60 = 30. Seconds are cut off, so an alarm at
        // 12:30:30 would read 30 too.
        return alarm->armed.isValid() ? QString::number(kNoon.secsTo(alarm->armed) / 60) : QStringLiteral("none");
    }

    QDateTime now;
    FakeAlarm *alarm = nullptr;
    std::unique_ptr<ReminderScheduler> scheduler;
    QStringList told;
};

} // namespace

class TestReminderScheduler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tasks with reminders ("name@minute"; a name starting with x is a done task), then the
    // clock at each wake-up (the first is the start); at each, what is told ("name*" when
    // missed) and the minute the alarm is armed for.
    void scheduling_data()
    {
        // The clock, told and armed lists run in step and need the same length, as scheduling()
        // reads all three with one index.
        QTest::addColumn<QStringList>("reminders");
        QTest::addColumn<QList<int>>("clock");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("armed");

        QTest::newRow("due before the start: told once, as missed")
            << QStringList{"a@-10"} << QList<int>{0, 1, 2} << QStringList{"a*", "", ""} << QStringList{"none", "none", "none"};
        // Missed means earlier than the start, so a time equal to it is told without the star.
        QTest::newRow("due at the start: not missed")
            << QStringList{"a@0"} << QList<int>{0} << QStringList{"a"} << QStringList{"none"};
        QTest::newRow("due later: armed for it, told at it")
            << QStringList{"a@30"} << QList<int>{0, 30} << QStringList{"", "a"} << QStringList{"30", "none"};
        QTest::newRow("a ring before the time tells nothing and arms again")
            << QStringList{"a@30"} << QList<int>{0, 29, 30} << QStringList{"", "", "a"} << QStringList{"30", "30", "none"};
        // b and a share minute 5 and come out in list order, not by name.
        QTest::newRow("two due at once, in their order")
            << QStringList{"b@5", "a@5", "c@9"} << QList<int>{0, 5, 9} << QStringList{"", "b a", "c"}
            << QStringList{"5", "9", "none"};
        QTest::newRow("earliest first, whatever the list's order")
            << QStringList{"late@20", "early@10"} << QList<int>{0, 10, 20} << QStringList{"", "early", "late"}
            << QStringList{"10", "20", "none"};
        QTest::newRow("suspended across a due time: told on waking")
            << QStringList{"a@5", "b@300"} << QList<int>{0, 120} << QStringList{"", "a"} << QStringList{"5", "300"};
        // Both are hours late at minute 480, yet without the star, because they fell due after the
        // scheduler started.
        QTest::newRow("suspended across two: both on waking, not missed")
            << QStringList{"a@5", "b@6"} << QList<int>{0, 480} << QStringList{"", "a b"} << QStringList{"5", "none"};
        // a is told at 5. At -30 its time lies ahead again, but the alarm is for 60 instead of
        // going back to 5, and when the clock reads 5 a second time nothing is told.
        QTest::newRow("the clock set back: nothing told twice, the next one still armed")
            << QStringList{"a@5", "b@60"} << QList<int>{0, 5, -30, 5, 60} << QStringList{"", "a", "", "", "b"}
            << QStringList{"5", "60", "60", "60", "none"};
        QTest::newRow("the clock set back before anything was due: nothing early")
            << QStringList{"a@5"} << QList<int>{0, -600, 4, 5} << QStringList{"", "", "", "a"}
            << QStringList{"5", "5", "5", "none"};
        QTest::newRow("the clock set forward past two")
            << QStringList{"a@60", "b@90", "c@200"} << QList<int>{0, 100} << QStringList{"", "a b"} << QStringList{"60", "200"};
        QTest::newRow("done tasks are not reminded of")
            << QStringList{"xa@5", "b@6"} << QList<int>{0, 10} << QStringList{"", "b"} << QStringList{"6", "none"};
        QTest::newRow("no reminders: never armed") << QStringList{} << QList<int>{0, 10} << QStringList{"", ""}
                                                   << QStringList{"none", "none"};
    }
    void scheduling()
    {
        QFETCH(QStringList, reminders);
        QFETCH(QList<int>, clock);
        QFETCH(QStringList, told);
        QFETCH(QStringList, armed);
        Fixture f(kNoon.addSecs(clock.at(0) * 60));
        f.scheduler->setTasks(Fixture::tasks(reminders));
        for (qsizetype i = 0; i < clock.size(); ++i) {
            // The first entry is the start itself, already handled by setTasks(); the alarm rings
            // from the second on.
            if (i > 0) {
                f.now = kNoon.addSecs(clock.at(i) * 60);
                f.alarm->ring();
            }
            QCOMPARE(f.takeTold(), told.at(i));
            QCOMPARE(f.armedMinute(), armed.at(i));
        }
    }

    // A reminder moved (Later) is due again at its new time; one ticked or cleared is not.
    void changedTasksRearm()
    {
        Fixture f(kNoon);
        QList<TodoItem> tasks = Fixture::tasks({"a@5", "b@7"});
        f.scheduler->setTasks(tasks);
        f.now = kNoon.addSecs(5 * 60);
        f.alarm->ring();
        QCOMPARE(f.takeTold(), QStringLiteral("a"));
        // 12:05 plus ten minutes is minute 15, which comes after b at 7, so the alarm is armed for
        // 7 first.
        tasks[0].remindAt = f.now.addSecs(10 * 60); // Later
        f.scheduler->setTasks(tasks);
        QCOMPARE(f.armedMinute(), QStringLiteral("7"));
        tasks[1].isDone = true; // Done before it fell due
        f.scheduler->setTasks(tasks);
        QCOMPARE(f.armedMinute(), QStringLiteral("15"));
        f.now = kNoon.addSecs(15 * 60);
        f.alarm->ring();
        // A task already told is told again once its time has changed, while the same task with
        // the same time stays silent below.
        QCOMPARE(f.takeTold(), QStringLiteral("a"));
        // The same reminder given again (a save, another session's write) is not told again.
        f.scheduler->setTasks(tasks);
        QCOMPARE(f.takeTold(), QString());
        QCOMPARE(f.armedMinute(), QStringLiteral("none"));
    }

    // The machine's zone changes (travel): a reminder is an instant, due when that instant
    // comes, whatever the clock reads there.
    void timeZoneChangeKeepsTheInstant()
    {
        const QTimeZone newYork("America/New_York");
        QVERIFY(newYork.isValid());
        Fixture f(kNoon);
        f.scheduler->setTasks(Fixture::tasks({"call@180"})); // 15:00 in Berlin, 09:00 in New York
        // 08:59 in New York is 14:59 in Berlin, a minute short of the due time, so the ring tells
        // nothing.
        f.now = QDateTime(QDate(2026, 12, 18), QTime(8, 59), newYork);
        f.alarm->ring();
        QCOMPARE(f.takeTold(), QString());
        QCOMPARE(f.alarm->armed, kNoon.addSecs(180 * 60));
        f.now = QDateTime(QDate(2026, 12, 18), QTime(9, 0), newYork);
        f.alarm->ring();
        QCOMPARE(f.takeTold(), QStringLiteral("call"));
        // Its row reads in the zone the machine is in now.
        QCOMPARE(ReminderChoices::label(kNoon.addSecs(180 * 60), f.now, QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("09:00"));
    }

    // A thousand reminders: each told once, in order, at its time; the alarm always armed for
    // the next one only.
    void aThousandReminders()
    {
        QStringList entries;
        for (int minute = 1; minute <= 1000; ++minute)
            entries.append(QStringLiteral("t%1@%2").arg(minute).arg(minute));
        // The fixed seed keeps the mixed order the same from run to run, so a failure can be
        // repeated.
        std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
        Fixture f(kNoon);
        f.scheduler->setTasks(Fixture::tasks(entries));
        QCOMPARE(f.armedMinute(), QStringLiteral("1"));
        f.now = kNoon.addSecs(500 * 60);
        f.alarm->ring();
        // One ring past 500 due times has to tell them all, sorted by time although the list was
        // shuffled.
        QCOMPARE(f.told.size(), 500);
        for (int i = 0; i < 500; ++i)
            QCOMPARE(f.told.at(i), QStringLiteral("t%1").arg(i + 1));
        f.told.clear();
        QCOMPARE(f.armedMinute(), QStringLiteral("501"));
        QCOMPARE(f.scheduler->next()->text, QStringLiteral("t501"));
        f.now = kNoon.addSecs(1000 * 60);
        f.alarm->ring();
        QCOMPARE(f.told.size(), 500);
        QCOMPARE(f.armedMinute(), QStringLiteral("none"));
        QVERIFY(!f.scheduler->next());
    }

    // The system's alarm, armed for a time already gone (a suspend past it), rings at once;
    // armed again for the next, it rings no sooner.
    void systemAlarmRingsForAPassedTime()
    {
        const std::unique_ptr<WallClockAlarm> alarm = WallClockAlarm::create();
        QSignalSpy rang(alarm.get(), &WallClockAlarm::rang);
        alarm->arm(QDateTime::currentDateTimeUtc().addSecs(-60));
        QVERIFY(rang.wait(5000));
        alarm->arm(QDateTime::currentDateTimeUtc().addDays(1));
        // The wait returns false when nothing rings for 200 ms. The spy counts over both waits, so
        // the 1 below is the ring for the passed time.
        QVERIFY(!rang.wait(200));
        QCOMPARE(rang.count(), 1);
    }

    // The next reminder is announced when it changes only.
    void nextChangedOnlyOnChange()
    {
        Fixture f(kNoon);
        QSignalSpy next(f.scheduler.get(), &ReminderScheduler::nextChanged);
        const QList<TodoItem> tasks = Fixture::tasks({"a@5", "b@9"});
        f.scheduler->setTasks(tasks);
        QCOMPARE(next.count(), 1);
        f.scheduler->setTasks(tasks);
        // Neither the same tasks again nor a ring at minute 1, before a is due, changes the next
        // reminder, so the count stays 1.
        f.now = kNoon.addSecs(60);
        f.alarm->ring();
        QCOMPARE(next.count(), 1);
        f.now = kNoon.addSecs(5 * 60);
        f.alarm->ring();
        QCOMPARE(next.count(), 2);
        QCOMPARE(f.scheduler->next()->text, QStringLiteral("b"));
    }

    // The chooser's times, worked out in the zone of the clock, daylight-saving changes included.
    void choices_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("now"); // wall-clock time in the zone
        QTest::addColumn<QString>("inOneHour");
        QTest::addColumn<QString>("thisEvening"); // empty: not offered
        QTest::addColumn<QString>("tomorrowMorning");

        const auto at = [](int y, int mo, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); };
        // 14:12:40 plus an hour is 15:12:40; the seconds are dropped.
        QTest::newRow("winter afternoon in Berlin")
            << "Europe/Berlin" << at(2026, 12, 18, 14, 12, 40) << "2026-12-18T15:12:00+01:00"
            << "2026-12-18T18:00:00+01:00" << "2026-12-19T09:00:00+01:00";
        // 18:00 sharp is already too late for an evening reminder at 18:00.
        QTest::newRow("evening: no 'This evening'")
            << "Europe/Berlin" << at(2026, 12, 18, 18, 0) << "2026-12-18T19:00:00+01:00" << ""
            << "2026-12-19T09:00:00+01:00";
        // From 20:00+01:00 to 09:00+02:00 just 12 hours pass, so adding 13 hours would give 10:00;
        // the time has to be set on tomorrow's date in the zone.
        QTest::newRow("spring forward overnight: tomorrow's 09:00 is summer time")
            << "Europe/Berlin" << at(2026, 3, 28, 20, 0) << "2026-03-28T21:00:00+01:00" << ""
            << "2026-03-29T09:00:00+02:00";
        // 01:30+01:00 is 00:30 UTC, and an hour on is 01:30 UTC or 03:30+02:00: the hour is
        // elapsed time, not a step on the clock face.
        QTest::newRow("an hour from just before the jump lands after it")
            << "Europe/Berlin" << at(2026, 3, 29, 1, 30) << "2026-03-29T03:30:00+02:00"
            << "2026-03-29T18:00:00+02:00" << "2026-03-30T09:00:00+02:00";
        // Here the night is an hour longer: 22:00+02:00 to 09:00+01:00 is 12 hours, not 11.
        QTest::newRow("fall back overnight: tomorrow's 09:00 is winter time")
            << "Europe/Berlin" << at(2026, 10, 24, 22, 0) << "2026-10-24T23:00:00+02:00" << ""
            << "2026-10-25T09:00:00+01:00";
        QTest::newRow("New York, late on New Year's Eve")
            << "America/New_York" << at(2026, 12, 31, 23, 30) << "2027-01-01T00:30:00-05:00" << ""
            << "2027-01-01T09:00:00-05:00";
        QTest::newRow("half-hour zone") << "Asia/Kolkata" << at(2026, 6, 1, 8, 0) << "2026-06-01T09:00:00+05:30"
                                        << "2026-06-01T18:00:00+05:30" << "2026-06-02T09:00:00+05:30";
    }
    void choices()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, inOneHour);
        QFETCH(QString, thisEvening);
        QFETCH(QString, tomorrowMorning);
        const QTimeZone tz(zone.toLatin1());
        QVERIFY2(tz.isValid(), qPrintable(zone));
        const QDateTime clock(now.date(), now.time(), tz);
        // As the journal keeps it: with the offset, never as local time.
        const auto written = [](const QDateTime &t) {
            // A time in any other form gives a text that no row expects, so the comparison fails
            // even when the instant is right.
            return t.timeSpec() == Qt::OffsetFromUTC ? t.toString(Qt::ISODate) : QStringLiteral("not an offset");
        };
        QCOMPARE(written(ReminderChoices::inOneHour(clock)), inOneHour);
        const std::optional<QDateTime> evening = ReminderChoices::thisEvening(clock);
        QCOMPARE(evening ? written(*evening) : QString(), thisEvening);
        QCOMPARE(written(ReminderChoices::tomorrowMorning(clock)), tomorrowMorning);
    }

    // How a reminder's time reads in its row.
    void labels_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("lasting"); // without "Tomorrow" or "Yesterday"
        const auto berlin = [](int d, int h, int m) {
            return QDateTime(QDate(2026, 12, d), QTime(h, m), QTimeZone("Europe/Berlin"));
        };
        QTest::newRow("today") << berlin(18, 15, 0) << "15:00" << "15:00";
        QTest::newRow("today, earlier") << berlin(18, 7, 5) << "07:05" << "07:05";
        QTest::newRow("tomorrow") << berlin(19, 9, 0) << "Tomorrow 09:00" << "Sat 19 Dec 09:00";
        // About half a day before now, yet yesterday: the calendar date decides, not the hours
        // between.
        QTest::newRow("yesterday") << berlin(17, 23, 59) << "Yesterday 23:59" << "Thu 17 Dec 23:59";
        QTest::newRow("further off") << berlin(24, 18, 30) << "Thu 24 Dec 18:30" << "Thu 24 Dec 18:30";
        // 23:30 in New York is 05:30 the next day in Berlin, so both the day and the hour are
        // those of now's zone.
        QTest::newRow("given in another zone, read here")
            << QDateTime(QDate(2026, 12, 18), QTime(23, 30), QTimeZone("America/New_York")) << "Tomorrow 05:30"
            << "Sat 19 Dec 05:30";
    }
    void labels()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, label);
        QFETCH(QString, lasting);
        const QDateTime now(QDate(2026, 12, 18), QTime(12, 0), QTimeZone("Europe/Berlin"));
        // A fixed locale keeps the day and month names the same on machines set to another
        // language.
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(ReminderChoices::label(at, now, british), label);
        QCOMPARE(ReminderChoices::lastingLabel(at, now, british), lasting);
    }
};

// No widgets are used, so a core application is enough; it still gives the event loop that the
// system alarm's test waits in.
QTEST_GUILESS_MAIN(TestReminderScheduler)
#include "tst_reminderscheduler.moc"
