#pragma once

#include "core/reminders/reminder.h"
#include "ui/reminders/reminderbubble.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class NotesTodoController;
class QTimer;
class ReminderNotifier;
class WindowPlatform;

// Tells the person of each reminder that falls due: in the owl's speech bubble while the owl
// is on screen, else (put away, stepped aside for a fullscreen window, or the bubble not
// answered in time) in a desktop notification. With no notification server a reminder waits
// until the owl is back. The answers go to the journal: Done ticks the task and clears its
// reminder, Later and In 1 hour move the reminder, Open journal opens the panel and clears
// it; a notification the person dismisses clears it too. One bubble at a time: the rest
// wait in turn.
class ReminderDesk : public QObject {
    Q_OBJECT
public:
    /// What the desk asks of the owl.
    struct Owl {
        /// Whether the owl is on screen (neither put away nor stepped aside).
        std::function<bool()> onScreen;
        /// Wakes the owl and has it look up.
        std::function<void()> attend;
        /// The owl's window and the usable area of its screen (the toolkit's coordinates).
        std::function<QRect()> frame;
        std::function<QRect()> usableArea;
        /// Opens the journal panel on the owl's screen.
        std::function<void()> openJournal;
    };
    using Clock = std::function<QDateTime()>;

    /// How long a bubble waits for an answer before it goes to a notification.
    static constexpr int kAnswerMinutes = 1;
    /// How far Later and In 1 hour move a reminder.
    static constexpr int kLaterMinutes = 10;
    static constexpr int kLaterHourMinutes = 60;

    /// A desk answering into `journal`, notifying through `notifier` (both outlive it), with
    /// bubbles drawn on `platform`; `clock` gives the time Later counts from (the system's when empty).
    ReminderDesk(NotesTodoController &journal, ReminderNotifier &notifier, WindowPlatform &platform, Owl owl,
                 Clock clock = {}, QObject *parent = nullptr);
    ~ReminderDesk() override;

    /// `reminder` fell due (`missed`: before the program started): tells it, or has it wait its turn.
    void remind(const Reminder &reminder, bool missed);
    /// The owl came onto the screen or left it: a bubble goes to a notification, or waiting
    /// reminders come out in the bubble.
    void owlPresenceChanged();
    /// A minute's length in milliseconds: 60 000, or TOVIK_TEST_MINUTE_MS in a build with test hooks.
    static int minuteMs();

    /// The bubble, made when first needed (null until then; hidden while it tells nothing),
    /// and the timer that waits for its answer.
    ReminderBubble *bubble() const { return m_bubble.get(); }
    /// Whether the bubble is on screen.
    bool bubbleShown() const { return m_bubble && m_bubble->isVisible(); }
    QTimer *answerTimer() const { return m_answerTimer; }
    /// The reminder in the bubble, if any.
    std::optional<Reminder> inBubble() const;
    /// How many reminders wait their turn, and how many are out as notifications.
    qsizetype waiting() const { return m_waiting.size(); }
    qsizetype notified() const { return m_notified.size(); }
    /// The bubble went unanswered for the whole answer time: it becomes a notification.
    void answerTimeRanOut();
    /// The person pressed Escape on the bubble: it becomes a notification, or, with no
    /// server, goes unanswered (its time stays in the journal).
    void bubbleEscaped();

private:
    struct Told {
        Reminder reminder;
        bool missed = false;
    };
    enum class Answer { Done, Later, LaterHour, OpenJournal, Dismissed };

    void route();
    ReminderBubble &madeBubble();
    void showBubble(const Told &told);
    void hideBubble();
    bool sendNotification(const Told &told);
    void moveBubbleToNotification();
    void answer(const Reminder &reminder, Answer answer);
    void bubbleAnswered(ReminderBubble::Answer answer);
    void notificationAction(uint id, const QString &key);
    void notificationClosed(uint id, bool dismissed);
    void dropStale();
    static QString heading(bool missed);

    NotesTodoController &m_journal;
    ReminderNotifier &m_notifier;
    Owl m_owl;
    Clock m_clock;
    WindowPlatform &m_platform;
    std::unique_ptr<ReminderBubble> m_bubble; // a window of its own: not made for an idle owl
    QTimer *m_answerTimer = nullptr;
    std::optional<Told> m_shown;  // in the bubble
    QList<Told> m_waiting;        // for the bubble or for a notification server
    QHash<uint, Told> m_notified; // by notification id
};
