/*
 * Works the journal panel's reminder bells and their chooser as a user would, by mouse and
 * keyboard, over a real journal file in a temporary folder. A test builds a Journal from some
 * tasks, acts on its widgets, and then compares up to three results: the controller's data, the
 * file read back, and what the bell shows and tells assistive technology. Widgets are looked up by
 * the name a screen reader would hear, so a changed name makes the lookups fail. Saving may still
 * be under way after a click, so the file helpers wait for it before they read.
 */
#include "core/journal/journalsavestatus.h"
#include "core/journal/journalsaver.h"
#include "core/journal/journalsize.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"
#include "core/reminders/reminderchoices.h"
#include "support/heardname.h"
#include "support/journalfile.h"
#include "ui/journal/notestodocontroller.h"
#include "ui/journal/reminderbell.h"
#include "ui/journal/reminderchooser.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Ample time for a write to a temporary folder; only a fault comes near it.
constexpr int kWaitMs = 10000;

// A summer afternoon, clear of any daylight-saving change, on the clock on the wall.
const QDateTime kAfternoon(QDate(2026, 7, 8), QTime(14, 20, 35));

// A local time in the same month as kAfternoon, with the seconds at zero.
QDateTime wall(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 7, day), QTime(hour, minute));
}

// The journal panel over a file of the given tasks, its wall clock at `now`.
struct Journal {
    explicit Journal(const NotesTodoData &data, const QDateTime &clock = kAfternoon)
        : now(clock)
    {
        // The folder already exists here, since members are initialised before the constructor's
        // body runs.
        path = writeJournalFile(dir, data);
        controller = std::make_unique<NotesTodoController>(path, std::function<void()>(), ArtFolder());
        // The clock reads `now` at each call, so a test moves time by assigning to it. Since the
        // lambda holds `this`, a Journal must stay where it was built. It is set before the view
        // is made, so the first labels already use it.
        controller->setWallClock([this] { return now; });
        view.reset(controller->makeView());
        view->resize(600, 660);
        view->show();
        // A QVERIFY here would only leave the constructor, and the test would run on with half a
        // panel; qFatal stops the program.
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the panel was not shown");
        // Rows arrive while events are processed, so the loop runs until all are there; before
        // that, a bell may not be found.
        while (!controller->hasAllRows())
            QCoreApplication::processEvents();
        view->findChild<QTabWidget *>()->setCurrentIndex(1);
        // Keyboard tests depend on QApplication::focusWidget(), which is null unless a window of
        // the program is active.
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view.get()))
            qFatal("the panel was not activated");
    }

    // The first descendant of type T with this heard name, or null. Hidden widgets are found as
    // well, so tests check isVisible() separately. Passing `in` narrows the search to one part of
    // the panel.
    template <typename T> T *named(const QString &name, QWidget *in = nullptr) const
    {
        for (T *widget : (in ? in : view.get())->findChildren<T *>()) {
            if (heardName(widget) == name)
                return widget;
        }
        return nullptr;
    }
    ReminderBell *bell(int n) const { return named<ReminderBell>(QStringLiteral("Reminder for task %1").arg(n)); }
    // A closed chooser is still found, only hidden, and tests rely on that when they check that it
    // has closed.
    ReminderChooser *chooser() const { return view->findChild<ReminderChooser *>(); }
    QPushButton *entry(const QString &name) const { return chooser() ? named<QPushButton>(name, chooser()) : nullptr; }
    /// Opens the chooser of task `n` with a click on its bell.
    ReminderChooser *open(int n) const
    {
        QTest::mouseClick(bell(n), Qt::LeftButton);
        return chooser() && chooser()->isVisible() ? chooser() : nullptr;
    }
    /// The tasks as the file keeps them now.
    QList<TodoItem> fileTasks() const
    {
        // Without the wait, the read could meet the file as it was before the last change. A
        // timeout only warns, and the comparison that follows decides.
        if (!controller->waitForSaved(kWaitMs))
            qWarning("the journal's writes did not finish");
        QFile in(path);
        const auto data = NotesTodoDocument::read(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
        // A file that cannot be parsed gives an empty list, which the callers' size checks catch.
        return data ? data->todos : QList<TodoItem>();
    }
    // The raw bytes show whether the "remindAt" key is written at all, which the parsed tasks
    // cannot tell.
    QByteArray fileBytes() const
    {
        controller->waitForSaved(kWaitMs);
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QString description(QWidget *widget) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Description) : QString();
    }

    // The order of these members matters. They are destroyed from last to first: the view before
    // its controller, and both before the folder with their file is removed and the clock they
    // read is gone.
    QDateTime now;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<NotesTodoController> controller;
    std::unique_ptr<QWidget> view;
};

// Only the second task can get a reminder. The default is an invalid QDateTime, which stands for
// none.
NotesTodoData threeTasks(const QDateTime &secondReminder = {})
{
    NotesTodoData data;
    data.note = QStringLiteral("a note");
    for (const char *text : {"gather acorns", "mend the nest", "count the stars"})
        data.todos.append(TodoItem(QString::fromLatin1(text)));
    data.todos[1].remindAt = secondReminder;
    return data;
}

} // namespace

class TestReminderChooser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the tests. It has to come first, as a default locale applies
    // only to QLocale objects made after it.
    void initTestCase()
    {
        // Labels in a known form: "15:00" and "Tomorrow 09:00".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void choosingSetsTheReminder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<QString>("label");
        // The clock stands at 14:20:35, and an hour on gives 15:20:00: the seconds are dropped,
        // not carried along.
        QTest::newRow("in 1 hour") << "In 1 hour" << wall(8, 15, 20) << "15:20";
        QTest::newRow("this evening") << "This evening" << wall(8, 18, 0) << "18:00";
        QTest::newRow("tomorrow morning") << "Tomorrow morning" << wall(9, 9, 0) << "Tomorrow 09:00";
        QTest::newRow("the field's time") << "Set reminder to this date and time" << wall(11, 7, 45) << "Sat 11 Jul 07:45";
    }
    void choosingSetsTheReminder()
    {
        QFETCH(QString, entry);
        QFETCH(QDateTime, expected);
        QFETCH(QString, label);
        Journal j(threeTasks());
        QVERIFY(j.open(2));
        auto *field = j.chooser()->findChild<QDateTimeEdit *>();
        QVERIFY(field);
        // Set in each row, so the first three also show that their entries take no notice of the
        // field.
        field->setDateTime(wall(11, 7, 45));
        QPushButton *button = j.entry(entry);
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);

        QVERIFY(!j.chooser()->isVisible());
        QCOMPARE(j.controller->data().todos.at(1).remindAt, expected);
        QVERIFY(!j.controller->data().todos.at(0).remindAt.isValid());
        const QList<TodoItem> saved = j.fileTasks();
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(1).remindAt, expected);
        // QDateTime compares moments in time, so 15:20 at one offset equals 14:20 at an offset an
        // hour less. The offset in the file needs its own check.
        QCOMPARE(saved.at(1).remindAt.offsetFromUtc(), expected.offsetFromUtc());
        QVERIFY(!saved.at(0).remindAt.isValid());
        QCOMPARE(j.bell(2)->text(), label);
        QCOMPARE(j.description(j.bell(2)), label);
        QCOMPARE(j.bell(1)->text(), QString());
    }

    void clearingRemovesTheReminder()
    {
        Journal j(threeTasks(wall(8, 15, 0)));
        QCOMPARE(j.bell(2)->text(), QStringLiteral("15:00"));
        // Makes sure the key is there to begin with; otherwise its absence after clearing would
        // prove nothing.
        QVERIFY(j.fileBytes().contains("remindAt"));
        // Only a task with a reminder offers to clear it.
        QVERIFY(j.open(1));
        // The entry is hidden for a task without a reminder, not removed, so the lookup still
        // succeeds.
        QVERIFY(!j.entry(QStringLiteral("Clear reminder"))->isVisible());
        j.chooser()->close();
        QVERIFY(j.open(2));
        QPushButton *clear = j.entry(QStringLiteral("Clear reminder"));
        QVERIFY(clear && clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);

        QVERIFY(!j.controller->data().todos.at(1).remindAt.isValid());
        QVERIFY(!j.fileBytes().contains("remindAt"));
        // Clearing takes away the reminder and leaves its task in place.
        QCOMPARE(j.fileTasks().size(), 3);
        QCOMPARE(j.bell(2)->text(), QString());
        QCOMPARE(j.description(j.bell(2)), QStringLiteral("No reminder"));
    }

    void thisEveningOnlyBeforeTheEvening_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("offered");
        QTest::newRow("morning") << wall(8, 8, 0) << true;
        QTest::newRow("a minute before six") << wall(8, 17, 59) << true;
        // The entry stands for 18:00, so from that minute on it would no longer lie ahead: 17:59
        // still offers it, 18:00 does not.
        QTest::newRow("six") << wall(8, 18, 0) << false;
        QTest::newRow("late") << wall(8, 23, 30) << false;
    }
    void thisEveningOnlyBeforeTheEvening()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, offered);
        Journal j(threeTasks(), now);
        QVERIFY(j.open(1));
        QCOMPARE(j.entry(QStringLiteral("This evening"))->isVisible(), offered);
        QVERIFY(j.entry(QStringLiteral("In 1 hour"))->isVisible());
        QVERIFY(j.entry(QStringLiteral("Tomorrow morning"))->isVisible());
    }

    void labelsFollowTheDay_data()
    {
        QTest::addColumn<QDateTime>("reminder");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("nextDay");
        QTest::newRow("tomorrow") << wall(9, 9, 0) << "Tomorrow 09:00" << "09:00";
        QTest::newRow("today") << wall(8, 16, 30) << "16:30" << "Yesterday 16:30";
        // Seen from the 8th, the 10th is two days off and gets its full date; seen from the 9th it
        // is "Tomorrow". Only the same day shows a bare time.
        QTest::newRow("further off") << wall(10, 9, 0) << "Fri 10 Jul 09:00" << "Tomorrow 09:00";
    }
    void labelsFollowTheDay()
    {
        QFETCH(QDateTime, reminder);
        QFETCH(QString, today);
        QFETCH(QString, nextDay);
        Journal j(threeTasks(reminder));
        QCOMPARE(j.bell(2)->text(), today);
        // A day later the panel is brought back: its labels read from that day.
        j.now = j.now.addDays(1);
        // Changing `now` tells the panel nothing by itself, so it is hidden and shown to make it
        // read the clock again.
        j.view->hide();
        j.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(j.view.get()));
        QCOMPARE(j.bell(2)->text(), nextDay);
        QCOMPARE(j.description(j.bell(2)), nextDay);
    }

    void labelsReadToTheMinute_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("label");
        QTest::newRow("C") << QLocale::c() << "15:20";
        QTest::newRow("British") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "15:20";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "15:20";
    }
    void labelsReadToTheMinute()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, label);
        // The reminder is at 15:20:42, and no locale may show the 42 seconds. Passing the locale
        // keeps the default set in initTestCase out of this.
        QCOMPARE(ReminderChoices::label(wall(8, 15, 20).addSecs(42), kAfternoon, locale), label);
    }

    void rowsKeepTheirControlsInView()
    {
        // The longest label a bell shows, at the panel's own width: nothing scrolls sideways.
        Journal j(threeTasks(wall(25, 9, 0)));
        QCOMPARE(j.bell(2)->text(), QStringLiteral("Sat 25 Jul 09:00"));
        // Carries out the layout work still queued, so that the sizes measured below are final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *list = j.bell(2)->parentWidget()->parentWidget();
        // Climbs from the bell's surroundings to the scroll area around the rows, without
        // depending on how many widgets lie between. It ends at null if there is none.
        while (list && !qobject_cast<QScrollArea *>(list))
            list = list->parentWidget();
        QVERIFY(list);
        // A maximum of 0 means that the rows are no wider than the visible part.
        QCOMPARE(static_cast<QScrollArea *>(list)->horizontalScrollBar()->maximum(), 0);
        // The Delete button of the row with the long label must also lie wholly inside the visible
        // part, measured in the viewport's own coordinates.
        QVERIFY(static_cast<QScrollArea *>(list)->viewport()->rect().contains(
            QRect(j.named<QPushButton>(QStringLiteral("Delete task 2"))->mapTo(static_cast<QScrollArea *>(list)->viewport(), QPoint()),
                  j.named<QPushButton>(QStringLiteral("Delete task 2"))->size())));
    }

    void bellsSharePictures()
    {
        // A journal may hold thousands of rows: each bell must not draw (and keep) its own.
        Journal j(threeTasks(wall(8, 15, 0)));
        // Icons with the same cache key share their contents, so equal keys show that no second
        // picture was made.
        const qint64 unset = j.bell(1)->icon().cacheKey();
        QCOMPARE(j.bell(3)->icon().cacheKey(), unset);
        QVERIFY(j.bell(2)->icon().cacheKey() != unset);
        // A bell outside the panel gets the same pictures, so they are shared by all bells, not
        // just by the rows of one journal.
        ReminderBell fresh;
        QCOMPARE(fresh.icon().cacheKey(), unset);
        fresh.showReminder(QStringLiteral("15:00"));
        QCOMPARE(fresh.icon().cacheKey(), j.bell(2)->icon().cacheKey());
    }

    void fullJournalRefusesAReminder()
    {
        NotesTodoData data = threeTasks();
        // A note that fills the journal to its last byte.
        const qint64 room = NotesTodoStore::kMaxBytes - JournalSize::of(data) + JournalSize::ofText(data.note);
        data.note = QString(room - 2, QLatin1Char('x'));
        while (JournalSize::of(data) < NotesTodoStore::kMaxBytes)
            data.note += QLatin1Char('x');
        while (JournalSize::of(data) > NotesTodoStore::kMaxBytes)
            data.note.chop(1);
        // The test rests on this being exact: with even a little room left, the reminder might be
        // accepted.
        QCOMPARE(JournalSize::of(data), NotesTodoStore::kMaxBytes);
        Journal j(data);
        QVERIFY(j.open(2));
        QTest::mouseClick(j.entry(QStringLiteral("Tomorrow morning")), Qt::LeftButton);

        // A refused reminder leaves no trace in the data, on the bell or in the file; only the
        // save status reports it.
        QVERIFY(!j.controller->data().todos.at(1).remindAt.isValid());
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::fullText());
        QCOMPARE(j.bell(2)->text(), QString());
        QVERIFY(!j.fileBytes().contains("remindAt"));
    }

    void keyboardAlone_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDateTime>("expected"); // invalid: no reminder
        const QDateTime inOneHour = wall(8, 15, 20);
        QTest::newRow("Space, Return") << QList<int>{Qt::Key_Space, Qt::Key_Return} << inOneHour;
        QTest::newRow("Return, Down, Return")
            << QList<int>{Qt::Key_Return, Qt::Key_Down, Qt::Key_Return} << wall(8, 18, 0);
        QTest::newRow("Down twice") << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                    << wall(9, 9, 0);
        // Up from the first entry lands on the Set button, past the hidden Clear. The field starts
        // an hour ahead, so the result equals that of "In 1 hour".
        QTest::newRow("Up wraps round to Set")
            << QList<int>{Qt::Key_Space, Qt::Key_Up, Qt::Key_Return} << inOneHour;
        // Three Tabs pass the two later entries and reach the field, where Up adds a day and
        // Return accepts: 15:20 on the 9th.
        QTest::newRow("Tab to the field, a day on, Return")
            << QList<int>{Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Return}
            << inOneHour.addDays(1);
        // Escape discards the choice. The expected time is invalid, and two invalid times compare
        // equal.
        QTest::newRow("Escape") << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape} << QDateTime();
    }
    void keyboardAlone()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QDateTime, expected);
        Journal j(threeTasks());
        // From the task's text, Tab reaches its bell, and Up and Down the other rows' bells.
        j.named<QLineEdit>(QStringLiteral("Task 1"))->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), j.bell(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), j.bell(2));
        // The focus is looked up again for each key, because the first one opens the chooser and
        // later ones move within it.
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        QVERIFY(j.chooser());
        // Closing and handing back the focus may take a turn of the event loop, so both are waited
        // for.
        QTRY_VERIFY(!j.chooser()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), j.bell(2));
        QCOMPARE(j.controller->data().todos.at(1).remindAt, expected);
        QCOMPARE(j.fileTasks().at(1).remindAt, expected);
        // Opened again, it starts from its first entry.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(j.chooser()->isVisible());
        // Holds whichever entry the row's keys ended on: the chooser does not remember its last
        // position.
        QCOMPARE(QApplication::focusWidget(), j.entry(QStringLiteral("In 1 hour")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), j.bell(2));
        // And on from the bell to the row's Delete.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(heardName(QApplication::focusWidget()), QStringLiteral("Delete task 2"));
    }

    void accessibleNames()
    {
        Journal j(threeTasks(wall(8, 15, 0)));
        // The third bell has to exist now, or its absence after the deletion would say nothing.
        QVERIFY(j.bell(3));
        QCOMPARE(j.description(j.bell(1)), QStringLiteral("No reminder"));
        QCOMPARE(j.description(j.bell(2)), QStringLiteral("15:00"));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(j.bell(2));
        QCOMPARE(face->role(), QAccessible::Button);
        QVERIFY(face->actionInterface() && face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

        ReminderChooser *chooser = j.open(2);
        QVERIFY(chooser);
        QCOMPARE(heardName(chooser), QStringLiteral("Reminder for task 2"));
        for (const char *name : {"In 1 hour", "This evening", "Tomorrow morning", "Reminder date and time",
                                 "Set reminder to this date and time", "Clear reminder"}) {
            bool found = false;
            for (QWidget *w : chooser->findChildren<QWidget *>())
                found = found || (w->isVisible() && w->focusPolicy() != Qt::NoFocus && heardName(w) == QLatin1String(name));
            QVERIFY2(found, name);
        }
        // Each time entry tells the time it stands for.
        QCOMPARE(j.description(j.entry(QStringLiteral("Tomorrow morning"))), QStringLiteral("Tomorrow 09:00"));
        chooser->close();

        // The bells follow their rows' places when a task before them goes.
        QTest::mouseClick(j.named<QPushButton>(QStringLiteral("Delete task 1")), Qt::LeftButton);
        QCOMPARE(j.bell(3), nullptr);
        // The former second task is now the first and keeps its 15:00, so the reminder moved along
        // with its task, not with the row number.
        QCOMPARE(j.description(j.bell(1)), QStringLiteral("15:00"));
    }
};

QTEST_MAIN(TestReminderChooser)
#include "tst_reminderchooser.moc"
