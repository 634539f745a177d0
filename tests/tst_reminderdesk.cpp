/*
 * Sets up a real journal on disk, a desk that tells its reminders and a recorded notification
 * server, then follows reminders from remind() to a bubble, a notification or the waiting list,
 * and from an answer back to the saved file. A test changes a flag first, then calls
 * owlPresenceChanged() or emits a notifier signal to make the desk look again. Results come from
 * the desk's getters, the recorded notifications, two counters and the journal file read back
 * through saved().
 */
#include "core/journal/notestododocument.h"
#include "core/reminders/reminderchoices.h"
#include "ui/journal/notestodocontroller.h"
#include "ui/reminders/reminderbubble.h"
#include "ui/reminders/reminderdesk.h"
#include "ui/reminders/remindernotifier.h"
#include "support/recordingwindowplatform.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace {

// A notification server that writes down what it is asked to show; `server` false stands
// for none on the bus.
class FakeNotifier : public ReminderNotifier {
public:
    struct Sent {
        uint id;
        QString summary;
        QString body;
        QStringList keys;
    };

    FakeNotifier() : ReminderNotifier(nullptr) {}

    // Returns 0 and records nothing when there is no server, and an id above 100 otherwise, so 0
    // can be told apart from a real id. The first accepted call returns 101, as lastId is raised
    // before use.
    uint notify(const QString &summary, const QString &body, const QList<Action> &actions) override
    {
        if (!server)
            return 0;
        QStringList keys;
        for (const Action &action : actions)
            keys.append(action.key);
        sent.append({++lastId, summary, body, keys});
        return lastId;
    }
    // Emits nothing, so a test that wants the server's closed signal sends it itself.
    void close(uint id) override { closedIds.append(id); }

    bool server = true;
    uint lastId = 100;
    QList<Sent> sent;
    QList<uint> closedIds;
};

// In a zone of its own, which Later keeps (the real clock's is the system's).
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 0), QTimeZone(3600));
const QUuid kMilk(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid kPost(QStringLiteral("{66666666-7777-4888-9999-AAAAAAAAAAAA}"));

// The journal, its file, the made-up owl and notification server, and the desk between them.
struct Desk {
    // The order matters: the file is written and closed before load() reads it, and the desk comes
    // last because it takes the loaded journal, the notifier and the platform.
    Desk()
    {
        path = dir.filePath(QStringLiteral("notes-todo.json"));
        NotesTodoData data;
        TodoItem milk(kMilk, QStringLiteral("Buy milk"));
        milk.remindAt = kNow;
        TodoItem post(kPost, QStringLiteral("Post the <b>letter</b>"));
        post.remindAt = kNow;
        data.todos = {milk, post};
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(NotesTodoDocument::write(data)) < 0)
            qFatal("cannot write the journal");
        file.close();
        journal = std::make_unique<NotesTodoController>(path, [] {}, ArtFolder());
        journal->load();
        // The callbacks read this object's members when called, so a later change of onScreen
        // reaches the desk without building it anew. They hold this, so a Desk has to stay where
        // it was built.
        ReminderDesk::Owl owl{[this] { return onScreen; }, [this] { ++attended; },
                              [] { return QRect(700, 240, 280, 300); }, [] { return QRect(0, 0, 1024, 540); },
                              [this] { ++journalOpened; }};
        desk = std::make_unique<ReminderDesk>(*journal, notifier, platform, owl, [] { return kNow; });
    }

    Reminder reminder(const QUuid &id) const
    {
        for (const TodoItem &task : journal->data().todos) {
            if (task.id == id)
                return {task.id, task.remindAt, task.text};
        }
        return {};
    }
    // The task as the file holds it after every write.
    std::optional<TodoItem> saved(const QUuid &id)
    {
        // A write may still be under way, and reading earlier could find the state before the
        // answer. Nullopt stands for a timeout as well as an unreadable file or a missing task.
        if (!journal->waitForSaved(5000))
            return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const std::optional<NotesTodoData> data = NotesTodoDocument::read(file.readAll());
        if (!data)
            return std::nullopt;
        for (const TodoItem &task : data->todos) {
            if (task.id == id)
                return task;
        }
        return std::nullopt;
    }
    bool bubbleShown() const { return desk->bubbleShown(); }

    // Members are destroyed from the bottom up: the desk goes before the journal, notifier and
    // platform it was given, and the directory with the file goes last. Keep this order when
    // adding members.
    QTemporaryDir dir;
    QString path;
    RecordingWindowPlatform platform;
    FakeNotifier notifier;
    std::unique_ptr<NotesTodoController> journal;
    std::unique_ptr<ReminderDesk> desk;
    bool onScreen = true;
    int attended = 0;
    int journalOpened = 0;
};

enum class Via { Bubble, Notification };

} // namespace

Q_DECLARE_METATYPE(Via)
Q_DECLARE_METATYPE(ReminderBubble::Answer)

class ReminderDeskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void route_data();
    void route();
    void waitsForTheOwlWithoutServer();
    void serverAppearingSendsWhatWaited();
    void bubbleGoesWhenTheOwlLeaves();
    void unansweredBubbleBecomesNotification_data();
    void unansweredBubbleBecomesNotification();
    void escapeSendsToNotification();
    void answers_data();
    void answers();
    void notificationExpiredKeepsTheReminder();
    void heading_data();
    void heading();
    void taskTextIsPlain();
    void oneBubbleAtATime();
    void tickedElsewhereIsNotTold();
    void placeBeside_data();
    void placeBeside();
};

void ReminderDeskTest::route_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("bubble");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<int>("waiting");
    // In each row the reminder is in exactly one place: bubble, notification or waiting list. With
    // the owl on screen the server makes no difference.
    QTest::newRow("on screen") << true << true << true << 0 << 0;
    QTest::newRow("on screen, no server") << true << false << true << 0 << 0;
    QTest::newRow("away") << false << true << false << 1 << 0;
    QTest::newRow("away, no server") << false << false << false << 0 << 1;
}

void ReminderDeskTest::route()
{
    QFETCH(bool, onScreen);
    QFETCH(bool, server);
    QFETCH(bool, bubble);
    QFETCH(int, notifications);
    QFETCH(int, waiting);
    Desk d;
    d.onScreen = onScreen; // "away" stands for put away and stepped aside alike
    d.notifier.server = server;
    d.desk->remind(d.reminder(kMilk), false);
    QCOMPARE(d.bubbleShown(), bubble);
    QCOMPARE(d.attended, bubble ? 1 : 0);
    QCOMPARE(d.notifier.sent.size(), notifications);
    QCOMPARE(d.desk->waiting(), waiting);
    if (notifications) {
        QCOMPARE(d.notifier.sent.first().body, QStringLiteral("Buy milk"));
        QCOMPARE(d.notifier.sent.first().keys,
                 QStringList({QStringLiteral("done"), QStringLiteral("later"), QStringLiteral("later-hour"),
                              QStringLiteral("open")}));
    }
}

void ReminderDeskTest::waitsForTheOwlWithoutServer()
{
    Desk d;
    d.onScreen = false;
    d.notifier.server = false;
    d.desk->remind(d.reminder(kMilk), false);
    QVERIFY(!d.bubbleShown());
    d.onScreen = true;
    d.desk->owlPresenceChanged();
    QVERIFY(d.bubbleShown());
    QCOMPARE(d.desk->inBubble()->taskId, kMilk);
    QCOMPARE(d.desk->waiting(), 0);
}

void ReminderDeskTest::serverAppearingSendsWhatWaited()
{
    Desk d;
    d.onScreen = false;
    d.notifier.server = false;
    d.desk->remind(d.reminder(kMilk), false);
    d.notifier.server = true;
    // The server flag is raised first because the desk calls notify() again during this emit; with
    // the flag still down it would get 0 and the reminder would go on waiting.
    Q_EMIT d.notifier.serverAppeared();
    QCOMPARE(d.notifier.sent.size(), 1);
    QCOMPARE(d.desk->waiting(), 0);
    QVERIFY(!d.bubbleShown());
}

void ReminderDeskTest::bubbleGoesWhenTheOwlLeaves()
{
    Desk d;
    d.desk->remind(d.reminder(kMilk), false);
    QVERIFY(d.bubbleShown());
    d.onScreen = false;
    d.desk->owlPresenceChanged();
    QVERIFY(!d.bubbleShown());
    QCOMPARE(d.notifier.sent.size(), 1);
    // Back on screen, the reminder is out as a notification: no second telling.
    d.onScreen = true;
    d.desk->owlPresenceChanged();
    QVERIFY(!d.bubbleShown());
}

void ReminderDeskTest::unansweredBubbleBecomesNotification_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("server") << true;
    QTest::newRow("no server") << false;
}

void ReminderDeskTest::unansweredBubbleBecomesNotification()
{
    QFETCH(bool, server);
    Desk d;
    d.notifier.server = server;
    d.desk->remind(d.reminder(kMilk), false);
    QTimer *timer = d.desk->answerTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), ReminderDesk::kAnswerMinutes * ReminderDesk::minuteMs());
    // Changing the interval restarts a running timer, so it fires as soon as QTRY_VERIFY runs the
    // event loop. The timer has to end up stopped in both rows, even when no notification could be
    // sent.
    timer->setInterval(0); // the minute, without waiting for it
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(d.notifier.sent.size(), server ? 1 : 0);
    // With no server the bubble stays until answered.
    QCOMPARE(d.bubbleShown(), !server);
}

void ReminderDeskTest::escapeSendsToNotification()
{
    Desk d;
    d.desk->remind(d.reminder(kMilk), false);
    QTest::keyClick(d.desk->bubble(), Qt::Key_Escape);
    QVERIFY(!d.bubbleShown());
    QCOMPARE(d.notifier.sent.size(), 1);
    QVERIFY(d.saved(kMilk)->remindAt.isValid()); // not answered yet
}

void ReminderDeskTest::answers_data()
{
    QTest::addColumn<Via>("via");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("minutesLater"); // -1: no reminder left
    QTest::addColumn<int>("opened");
    const std::pair<Via, const char *> vias[] = {{Via::Bubble, "bubble"}, {Via::Notification, "notification"}};
    for (const auto &[via, name] : vias) {
        QTest::addRow("%s done", name) << via << "done" << true << -1 << 0;
        QTest::addRow("%s later", name) << via << "later" << false << 10 << 0;
        QTest::addRow("%s in 1 hour", name) << via << "later-hour" << false << 60 << 0;
        QTest::addRow("%s open journal", name) << via << "open" << false << -1 << 1;
    }
    QTest::addRow("notification clicked") << Via::Notification << "default" << false << -1 << 1;
    // An empty key means no action at all; answers() then sends just the closed signal. A
    // dismissal clears the reminder without opening the journal.
    QTest::addRow("notification dismissed") << Via::Notification << "" << false << -1 << 0;
}

void ReminderDeskTest::answers()
{
    QFETCH(Via, via);
    QFETCH(QString, key);
    QFETCH(bool, done);
    QFETCH(int, minutesLater);
    QFETCH(int, opened);
    Desk d;
    d.onScreen = via == Via::Bubble;
    d.desk->remind(d.reminder(kMilk), false);
    if (via == Via::Bubble) {
        ReminderBubble *bubble = d.desk->bubble();
        QPushButton *button = key == u"done"  ? bubble->doneButton()
            : key == u"later"                 ? bubble->laterButton()
            : key == u"later-hour"            ? bubble->laterHourButton()
                                              : bubble->openButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!d.bubbleShown());
    } else {
        QCOMPARE(d.notifier.sent.size(), 1);
        const uint id = d.notifier.sent.first().id;
        // The second argument is true for a dismissal and false for an expiry. In the dismissed
        // row the signal goes out twice, so the second one, for an id already dealt with, has to
        // change nothing.
        if (key.isEmpty())
            Q_EMIT d.notifier.closed(id, true);
        else
            Q_EMIT d.notifier.actionInvoked(id, key);
        // The server closes it after an action: that is no dismissal.
        Q_EMIT d.notifier.closed(id, true);
    }
    const std::optional<TodoItem> task = d.saved(kMilk);
    QVERIFY(task);
    QCOMPARE(task->isDone, done);
    if (minutesLater < 0) {
        QVERIFY(!task->remindAt.isValid());
    } else if (minutesLater > 0) {
        QCOMPARE(task->remindAt, kNow.addSecs(minutesLater * 60));
        // QDateTime compares instants, so 14:10 at +01:00 equals 13:10 UTC and the line above
        // would accept either; this one checks that the offset is kept.
        QCOMPARE(task->remindAt.offsetFromUtc(), kNow.offsetFromUtc());
    }
    QCOMPARE(d.journalOpened, opened);
    QCOMPARE(d.desk->notified(), 0);
}

void ReminderDeskTest::notificationExpiredKeepsTheReminder()
{
    Desk d;
    d.onScreen = false;
    d.desk->remind(d.reminder(kMilk), true);
    // Closed with false, so nobody answered: the desk forgets the notification but leaves the
    // journal's reminder alone.
    Q_EMIT d.notifier.closed(d.notifier.sent.first().id, false);
    QCOMPARE(d.desk->notified(), 0);
    const std::optional<TodoItem> task = d.saved(kMilk);
    QVERIFY(task);
    QCOMPARE(task->remindAt, kNow); // told again at the next start, as missed
}

void ReminderDeskTest::heading_data()
{
    QTest::addColumn<bool>("missed");
    QTest::addColumn<QString>("heading");
    QTest::newRow("due now") << false << "Reminder";
    QTest::newRow("missed") << true << "While you were away";
}

void ReminderDeskTest::heading()
{
    QFETCH(bool, missed);
    QFETCH(QString, heading);
    Desk d;
    d.desk->remind(d.reminder(kMilk), missed);
    QCOMPARE(d.desk->bubble()->heading()->text(), heading);
    // Sending the owl away turns the same reminder into a notification, which shows that the
    // missed mark travels with it and isn't lost with the bubble.
    d.onScreen = false;
    d.desk->owlPresenceChanged();
    QCOMPARE(d.notifier.sent.first().summary, heading);
}

void ReminderDeskTest::taskTextIsPlain()
{
    Desk d;
    d.desk->remind(d.reminder(kPost), false);
    QLabel *text = d.desk->bubble()->textLabel();
    QCOMPARE(text->text(), QStringLiteral("Post the <b>letter</b>"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // Drawn as plain text, the tags take room a bold word would not.
    QLabel rich;
    rich.setFont(text->font());
    rich.setText(text->text());
    // First the literal text, tags included, has to fit the label's width. Then the rich label,
    // which by default detects the markup and drops the tags, has to come out narrower; if it
    // didn't, the widths would prove nothing about the tags.
    QVERIFY(text->fontMetrics().horizontalAdvance(text->text()) <= text->width());
    QVERIFY(rich.sizeHint().width() < text->fontMetrics().horizontalAdvance(text->text()));
}

void ReminderDeskTest::oneBubbleAtATime()
{
    Desk d;
    d.desk->remind(d.reminder(kMilk), true);
    d.desk->remind(d.reminder(kPost), true);
    QCOMPARE(d.desk->inBubble()->taskId, kMilk);
    QCOMPARE(d.desk->waiting(), 1);
    QTest::mouseClick(d.desk->bubble()->doneButton(), Qt::LeftButton);
    QVERIFY(d.bubbleShown());
    QCOMPARE(d.desk->inBubble()->taskId, kPost);
    QCOMPARE(d.desk->waiting(), 0);
    QCOMPARE(d.attended, 2);
}

void ReminderDeskTest::tickedElsewhereIsNotTold()
{
    Desk d;
    d.desk->remind(d.reminder(kMilk), false);
    d.desk->remind(d.reminder(kPost), false);
    d.journal->tickTask(kMilk); // in the journal's panel, say
    // The desk follows the journal: the ticked reminder gives up the bubble to the one that
    // waited, without a click.
    QCOMPARE(d.desk->inBubble()->taskId, kPost);
    d.journal->setReminder(kPost, QDateTime());
    QVERIFY(!d.bubbleShown());
}

void ReminderDeskTest::placeBeside_data()
{
    QTest::addColumn<QRect>("owl");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("usable");
    QTest::addColumn<QPoint>("expected");
    const QRect small(0, 0, 1024, 540); // a 1024 × 600 screen with a 60-pixel panel
    // The right side comes first: the owl ends at 100 + 280 = 380 and a gap of 4 gives x = 384.
    // The expected y is 50 below the owl's top, here 200 + 50.
    QTest::newRow("room on the right") << QRect(100, 200, 280, 300) << QSize(370, 130) << small << QPoint(384, 250);
    // On the right the bubble would end at 1028 + 370 = 1398, past the usable 1024, so it goes
    // left: 744 - 4 - 370 = 370.
    QTest::newRow("right edge: left") << QRect(744, 240, 280, 300) << QSize(370, 130) << small << QPoint(370, 290);
    // 500 + 50 = 550 would run under the panel, so y is pulled up to 540 - 130 = 410.
    QTest::newRow("low owl: kept above the panel") << QRect(744, 500, 280, 300) << QSize(370, 130) << small
                                                   << QPoint(370, 410);
    // On the right it would end at 584 + 370 = 954, past 800, and on the left start at 300 - 4 -
    // 370 = -74, so x is held at 0 and the bubble overlaps the owl.
    QTest::newRow("no room either side: inside")
        << QRect(300, 100, 280, 300) << QSize(370, 130) << QRect(0, 0, 800, 540) << QPoint(0, 150);
    // The usable area starts at x = 1024, so the limits have to come from its own edges: the
    // bubble ends at 1784 + 370 = 2154, short of 2304.
    QTest::newRow("second screen") << QRect(1500, 200, 280, 300) << QSize(370, 130) << QRect(1024, 0, 1280, 1024)
                                   << QPoint(1784, 250);
}

void ReminderDeskTest::placeBeside()
{
    QFETCH(QRect, owl);
    QFETCH(QSize, size);
    QFETCH(QRect, usable);
    QFETCH(QPoint, expected);
    const QPoint at = ReminderBubble::placeBeside(owl, size, usable);
    QCOMPARE(at, expected);
    QVERIFY(usable.contains(QRect(at, size)));
}

// The bubble and the labels are widgets, so this main has to create a QApplication.
QTEST_MAIN(ReminderDeskTest)
#include "tst_reminderdesk.moc"
