/*
 * Brings each reminder to the person in the owl's bubble or a desktop notification, and writes the
 * answer to the journal. A reminder waits in m_waiting, then moves to m_shown while the bubble has
 * it, or to m_notified under its notification's id; route decides which, by whether the owl is on
 * screen. Replies from both sides meet in answer. An entry leaves these members before answer
 * touches the journal, because the journal's tasksChanged signal runs dropStale over the same
 * members.
 */
#include "ui/reminders/reminderdesk.h"

#include "core/reminders/reminderchoices.h"
#include "ui/journal/notestodocontroller.h"
#include "ui/reminders/remindernotifier.h"

#include <QTimer>

namespace {

// These keys go out with the notification's buttons and come back in notificationAction, which
// compares them to find the answer.
const QString kDone = QStringLiteral("done");
const QString kLater = QStringLiteral("later");
const QString kLaterHour = QStringLiteral("later-hour");
const QString kOpen = QStringLiteral("open");
// What a server sends when the notification itself is clicked.
const QString kDefault = QStringLiteral("default");

} // namespace

ReminderDesk::ReminderDesk(NotesTodoController &journal, ReminderNotifier &notifier, WindowPlatform &platform,
                           Owl owl, Clock clock, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_notifier(notifier)
    , m_owl(std::move(owl))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_platform(platform)
    , m_answerTimer(new QTimer(this))
{
    m_answerTimer->setSingleShot(true);
    // The length of a minute is read once, here; showBubble then restarts the timer with this
    // interval.
    m_answerTimer->setInterval(kAnswerMinutes * minuteMs());
    connect(m_answerTimer, &QTimer::timeout, this, &ReminderDesk::answerTimeRanOut);
    connect(&m_notifier, &ReminderNotifier::actionInvoked, this, &ReminderDesk::notificationAction);
    connect(&m_notifier, &ReminderNotifier::closed, this, &ReminderDesk::notificationClosed);
    // A server that turns up late gets the reminders that are still queued, through route.
    connect(&m_notifier, &ReminderNotifier::serverAppeared, this, &ReminderDesk::route);
    connect(&m_journal, &NotesTodoController::tasksChanged, this, &ReminderDesk::dropStale);
}

ReminderDesk::~ReminderDesk() = default;

int ReminderDesk::minuteMs()
{
#ifdef TOVIK_TEST_HOOKS
    // The real-X tests shorten the minute so as not to wait for one.
    bool ok = false;
    // An unset, non-numeric, zero or negative value falls through to the real minute.
    if (const int ms = qEnvironmentVariableIntValue("TOVIK_TEST_MINUTE_MS", &ok); ok && ms > 0)
        return ms;
#endif
    return 60 * 1000;
}

std::optional<Reminder> ReminderDesk::inBubble() const
{
    if (!m_shown)
        return std::nullopt;
    return m_shown->reminder;
}

void ReminderDesk::remind(const Reminder &reminder, bool missed)
{
    // One word per task: a newer time of the same task replaces what was told of it.
    const QUuid task = reminder.taskId;
    m_waiting.removeIf([&task](const Told &told) { return told.reminder.taskId == task; });
    for (auto it = m_notified.begin(); it != m_notified.end();) {
        if (it->reminder.taskId == task) {
            m_notifier.close(it.key());
            it = m_notified.erase(it);
        } else {
            ++it;
        }
    }
    // The task already in the bubble is reworded in place, which also restarts its answer time,
    // instead of being queued behind itself.
    if (m_shown && m_shown->reminder.taskId == task) {
        m_shown = Told{reminder, missed};
        showBubble(*m_shown);
        return;
    }
    m_waiting.append({reminder, missed});
    route();
}

void ReminderDesk::owlPresenceChanged()
{
    route();
}

// Shows at most one bubble, and leaves the other reminders queued until m_shown is cleared and
// route runs again. With the owl away, the shown reminder goes out first and the queue follows in
// order: A in the bubble with B and C waiting gives notifications A, B, C. Without a server A
// returns to the front, so it is also the first to be shown later.
void ReminderDesk::route()
{
    if (m_owl.onScreen()) {
        if (!m_shown && !m_waiting.isEmpty()) {
            m_shown = m_waiting.takeFirst();
            showBubble(*m_shown);
        }
        return;
    }
    // Away, or a fullscreen window in front: no bubble, which would interrupt it.
    if (m_shown && !sendNotification(*m_shown)) {
        // No server: it waits for the owl's return.
        m_waiting.prepend(*m_shown);
        m_shown.reset();
        hideBubble();
        return;
    }
    if (m_shown) {
        m_shown.reset();
        hideBubble();
    }
    // An entry leaves the queue only once it is sent; the first failure stops the loop and keeps
    // the rest in order.
    while (!m_waiting.isEmpty() && sendNotification(m_waiting.first()))
        m_waiting.removeFirst();
}

// Makes the bubble on first use and keeps it for later reminders, so its signals are connected
// just once.
ReminderBubble &ReminderDesk::madeBubble()
{
    if (!m_bubble) {
        m_bubble = std::make_unique<ReminderBubble>(m_platform);
        connect(m_bubble.get(), &ReminderBubble::answered, this, &ReminderDesk::bubbleAnswered);
        connect(m_bubble.get(), &ReminderBubble::escaped, this, &ReminderDesk::bubbleEscaped);
    }
    return *m_bubble;
}

void ReminderDesk::showBubble(const Told &told)
{
    // attend and openJournal may be left empty; onScreen, frame and usableArea are called
    // unchecked and must be set.
    if (m_owl.attend)
        m_owl.attend();
    ReminderBubble &bubble = madeBubble();
    // The words go in before the placing, because the bubble's size, and so the side of the owl it
    // fits on, depends on them.
    bubble.setReminder(told.reminder.text, told.missed);
    bubble.showBeside(m_owl.frame(), m_owl.usableArea());
    m_answerTimer->start();
}

void ReminderDesk::hideBubble()
{
    // Stopped so that a time begun for this reminder cannot run out on a later one. Clearing
    // m_shown is left to the caller.
    m_answerTimer->stop();
    if (m_bubble)
        m_bubble->hide();
}

bool ReminderDesk::sendNotification(const Told &told)
{
    const QList<ReminderNotifier::Action> actions{{kDone, tr("Done")},
                                                  {kLater, tr("In 10 minutes")},
                                                  {kLaterHour, tr("In 1 hour")},
                                                  {kOpen, tr("Open journal")}};
    const uint id = m_notifier.notify(heading(told.missed), told.reminder.text, actions);
    // Id 0 means nothing was sent: the reminder is not recorded, and the caller decides what
    // becomes of it.
    if (id == 0)
        return false;
    m_notified.insert(id, told);
    return true;
}

void ReminderDesk::answerTimeRanOut()
{
    if (!m_shown || !sendNotification(*m_shown))
        return; // no server: the bubble stays until answered
    m_shown.reset();
    hideBubble();
    route();
}

void ReminderDesk::bubbleEscaped()
{
    if (!m_shown)
        return;
    // Without a server it is left unanswered, its time kept in the journal.
    sendNotification(*m_shown);
    m_shown.reset();
    hideBubble();
    route();
}

void ReminderDesk::bubbleAnswered(ReminderBubble::Answer choice)
{
    if (!m_shown)
        return;
    // Copied, because the reset below destroys the original. The reset comes before answer, or
    // dropStale could find the reminder stale while it is still being answered.
    const Reminder reminder = m_shown->reminder;
    m_shown.reset();
    hideBubble();
    switch (choice) {
    case ReminderBubble::Answer::Done:
        answer(reminder, Answer::Done);
        break;
    case ReminderBubble::Answer::Later:
        answer(reminder, Answer::Later);
        break;
    case ReminderBubble::Answer::LaterHour:
        answer(reminder, Answer::LaterHour);
        break;
    case ReminderBubble::Answer::OpenJournal:
        answer(reminder, Answer::OpenJournal);
        break;
    }
    // Last, so that the next waiting reminder appears only after this answer is in the journal.
    route();
}

void ReminderDesk::notificationAction(uint id, const QString &key)
{
    const auto it = m_notified.constFind(id);
    // Ids not held here, such as one already answered, are ignored.
    if (it == m_notified.cend())
        return;
    const Reminder reminder = it->reminder;
    // Answered: the closing that follows is not a dismissal.
    m_notified.erase(it);
    if (key == kDone)
        answer(reminder, Answer::Done);
    else if (key == kLater)
        answer(reminder, Answer::Later);
    else if (key == kLaterHour)
        answer(reminder, Answer::LaterHour);
    else if (key == kOpen || key == kDefault)
        answer(reminder, Answer::OpenJournal);
    m_notifier.close(id);
}

// Only a dismissal clears the reminder's time. An answer given through a button has already
// removed the id, so the closing that follows it stops at the lookup.
void ReminderDesk::notificationClosed(uint id, bool dismissed)
{
    const auto it = m_notified.constFind(id);
    if (it == m_notified.cend())
        return;
    const Reminder reminder = it->reminder;
    m_notified.erase(it);
    // Expired unanswered, it keeps its time and is told again at the next start.
    if (dismissed)
        answer(reminder, Answer::Dismissed);
}

void ReminderDesk::answer(const Reminder &reminder, Answer choice)
{
    // Read once, so that the new time and the moment it is reckoned from agree.
    const QDateTime now = m_clock();
    switch (choice) {
    case Answer::Done:
        // Answered for good: a task opened again later does not bring back an old reminder.
        m_journal.setReminder(reminder.taskId, QDateTime());
        m_journal.tickTask(reminder.taskId);
        break;
    case Answer::Later:
    case Answer::LaterHour: {
        // The minutes are scaled by minuteMs, so a shortened test minute shortens the delay as
        // well; 10 minutes are normally 10 × 60,000 = 600,000 ms.
        const int minutes = choice == Answer::Later ? kLaterMinutes : kLaterHourMinutes;
        // The file holds the new time; the schedule takes it from there.
        m_journal.setReminder(reminder.taskId,
                              ReminderChoices::withOffset(now.addMSecs(qint64(minutes) * minuteMs()), now));
        break;
    }
    case Answer::OpenJournal:
        if (m_owl.openJournal)
            m_owl.openJournal();
        m_journal.setReminder(reminder.taskId, QDateTime());
        break;
    case Answer::Dismissed:
        m_journal.setReminder(reminder.taskId, QDateTime());
        break;
    }
}

void ReminderDesk::dropStale()
{
    // A task ticked, deleted or given another time in the journal is not told of any more.
    const QList<TodoItem> &tasks = m_journal.data().todos;
    // Stale means ticked, moved or gone: a reminder told for 9:00 is dropped once its task says
    // 10:00. A task no longer in the list falls out of the loop and counts as stale.
    auto stale = [&tasks](const Told &told) {
        for (const TodoItem &task : tasks) {
            if (task.id == told.reminder.taskId)
                return task.isDone || task.remindAt != told.reminder.at;
        }
        return true;
    };
    m_waiting.removeIf(stale);
    for (auto it = m_notified.begin(); it != m_notified.end();) {
        if (stale(*it)) {
            m_notifier.close(it.key());
            it = m_notified.erase(it);
        } else {
            ++it;
        }
    }
    // The bubble comes after the queue is cleaned, so route cannot pick a stale reminder as the
    // next one.
    if (m_shown && stale(*m_shown)) {
        m_shown.reset();
        hideBubble();
        route();
    }
}

QString ReminderDesk::heading(bool missed)
{
    return missed ? tr("While you were away") : tr("Reminder");
}
