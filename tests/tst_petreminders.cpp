/*
 * Runs PetReminders against a journal on disk, a tray icon and a fake notifier, with the time held
 * in a plain variable. Each test builds a Reminding, which writes the tasks before it creates the
 * reminders, so a task already due is told during construction. The tests then change the journal,
 * the owl's presence or the clock, and read the outcome from the bubble, the tooltip or the
 * recorded notification bodies.
 */
#include "core/journal/notestododocument.h"
#include "core/reminders/reminderchoices.h"
#include "core/reminders/wallclockalarm.h"
#include "ui/app/petreminders.h"
#include "ui/desktop/trayicon.h"
#include "ui/journal/notestodocontroller.h"
#include "ui/panels/storybookpalette.h"
#include "ui/reminders/reminderbubble.h"
#include "ui/reminders/reminderdesk.h"
#include "ui/reminders/remindernotifier.h"
#include "support/petfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// An alarm that never rings by itself: the tests look at the clock through setTasks.
class StillAlarm : public WallClockAlarm {
public:
    void arm(const QDateTime &) override {}
    void disarm() override {}
};

// Counts what would have gone to the notification server.
class CountingNotifier : public ReminderNotifier {
public:
    CountingNotifier() : ReminderNotifier(nullptr) {}
    uint notify(const QString &, const QString &body, const QList<Action> &) override
    {
        bodies.append(body);
        // The count after appending serves as the id: 1 for the first body, 2 for the second,
        // never 0.
        return uint(bodies.size());
    }
    void close(uint) override {}
    QStringList bodies;
};

// The offset is fixed at 3600 seconds from UTC, so this is the same instant whatever the machine's
// time zone.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 0), QTimeZone(3600));
const QUuid kMilk(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid kPost(QStringLiteral("{66666666-7777-4888-9999-AAAAAAAAAAAA}"));

// A started owl whose journal holds `tasks`, with its reminders wired to a tray.
struct Reminding {
    explicit Reminding(const QList<TodoItem> &tasks)
    {
        NotesTodoData data;
        data.todos = tasks;
        const QString path = QDir(pet.env.dataFolder()).filePath(QStringLiteral("Tovik/notes-todo.json"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(NotesTodoDocument::write(data)) < 0)
            qFatal("cannot write the journal");
        // Closing flushes the tasks to disk before PetReminders is built below.
        file.close();
        auto counting = std::make_unique<CountingNotifier>();
        // Taken before the move empties counting; usable only while the notifier's new owner keeps
        // it alive.
        notifier = counting.get();
        // The lambda reads now through this at each call, so a test sets the clock by assigning
        // r.now, and a Reminding must stay where it was built.
        reminders = std::make_unique<PetReminders>(pet.controller, pet.env.windowPlatform(), &tray, std::move(counting),
                                                   [this] { return now; }, std::make_unique<StillAlarm>());
    }

    QDateTime now = kNow;
    PetFixture pet;
    TrayIcon tray{Storybook::palette()};
    CountingNotifier *notifier = nullptr;
    // Declared last, so destroyed first, while the tray and controller it was given still exist.
    std::unique_ptr<PetReminders> reminders;
};

TodoItem task(const QUuid &id, const QString &text, const QDateTime &at)
{
    TodoItem item(id, text);
    item.remindAt = at;
    return item;
}

} // namespace

class PetRemindersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void missedAtStartInTheBubble();
    void trayNamesTheNext_data();
    void trayNamesTheNext();
    void awayGoesToNotification();
    void journalChangesReachTheSchedule();
};

void PetRemindersTest::initTestCase()
{
    // No session bus: the tray icon is made at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tovik-test-bus");
}

void PetRemindersTest::missedAtStartInTheBubble()
{
    // Due at 12:00 with the clock at 14:00, so overdue before the reminders exist.
    Reminding r({task(kMilk, QStringLiteral("Buy milk"), kNow.addSecs(-7200))});
    ReminderBubble *bubble = r.reminders->desk().bubble();
    QVERIFY(bubble->isVisible());
    QCOMPARE(bubble->heading()->text(), QStringLiteral("While you were away"));
    QCOMPARE(bubble->textLabel()->text(), QStringLiteral("Buy milk"));
    // The owl looks up; no view of the journal was built for reading it.
    QCOMPARE(r.pet.controller.behaviour().pose(), Pose::Surprised);
    QVERIFY(!r.pet.controller.notesTodoWindow());
    QVERIFY(r.notifier->bodies.isEmpty());
}

void PetRemindersTest::trayNamesTheNext_data()
{
    QTest::addColumn<bool>("withReminder");
    QTest::newRow("a reminder tomorrow") << true;
    QTest::newRow("none") << false;
}

void PetRemindersTest::trayNamesTheNext()
{
    QFETCH(bool, withReminder);
    const QDateTime tomorrow = ReminderChoices::tomorrowMorning(kNow);
    // The null QDateTime of the second row leaves a task in the journal with no reminder to name.
    Reminding r({task(kPost, QStringLiteral("Post the letter"), withReminder ? tomorrow : QDateTime())});
    const QString expected = withReminder
        ? QStringLiteral("Tovik \u00b7 Next reminder: %1 \u2014 Post the letter")
              .arg(ReminderChoices::lastingLabel(tomorrow, kNow, QLocale()))
        : QStringLiteral("Tovik");
    QCOMPARE(r.tray.toolTip(), expected);
    // Named by its day: still true after midnight, when nothing names it again.
    QVERIFY(!withReminder || !expected.contains(QStringLiteral("Tomorrow")));
    // Done in the journal: nothing left to name.
    r.pet.controller.journal().tickTask(kPost);
    QCOMPARE(r.tray.toolTip(), QStringLiteral("Tovik"));
}

void PetRemindersTest::awayGoesToNotification()
{
    Reminding r({task(kMilk, QStringLiteral("Buy milk"), kNow.addSecs(-60))});
    QVERIFY(r.reminders->desk().bubbleShown());
    r.pet.controller.hideTovik();
    QVERIFY(!r.reminders->desk().bubbleShown());
    QCOMPARE(r.notifier->bodies, QStringList{QStringLiteral("Buy milk")});

    // Stepped aside for a fullscreen window: also no bubble.
    r.pet.controller.showTovik();
    r.pet.controller.setSteppedAside(true);
    // The new time, 13:59:30, is already past, so the task is told again; the count of 2 is the
    // earlier body plus this one.
    r.pet.controller.journal().setReminder(kMilk, kNow.addSecs(-30));
    QVERIFY(!r.reminders->desk().bubbleShown());
    QCOMPARE(r.notifier->bodies.size(), 2);
}

void PetRemindersTest::journalChangesReachTheSchedule()
{
    Reminding r({task(kMilk, QStringLiteral("Buy milk"), QDateTime())});
    // Nothing to tell: not even the bubble's window is made.
    QVERIFY(!r.reminders->desk().bubble());
    // The clock moves to 14:02 first, so a reminder set for 14:01 is already due when the journal
    // changes. In the other order it would lie a minute ahead, and no alarm would ring for it
    // later.
    r.now = kNow.addSecs(120);
    r.pet.controller.journal().setReminder(kMilk, kNow.addSecs(60));
    QVERIFY(r.reminders->desk().bubbleShown());
    QCOMPARE(r.reminders->desk().bubble()->heading()->text(), QStringLiteral("Reminder"));
}

QTEST_MAIN(PetRemindersTest)
#include "tst_petreminders.moc"
