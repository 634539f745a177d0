#pragma once

#include "ui/art/artfolder.h"
#include "core/journal/journalsize.h"
#include "core/journal/notestododata.h"
#include "core/journal/notestodostore.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class JournalSaver;
class NoteEditor;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TaskList;
class TaskTextLimit;
class QWidget;

// The journal panel: a "Notes" tab with one free-text note and a "To-Dos" tab with a task
// list (see TaskList). Owns the live journal and has it saved after every change (see
// JournalSaver), showing how the last save went in a status line at the foot of both tabs.
class NotesTodoController : public QObject {
    Q_OBJECT
public:
    /// A controller for the journal file at `dataPath`; `beep` sounds when saving starts to
    /// fail and the header icon comes from `art`. Nothing is read until `makeView()`.
    NotesTodoController(QString dataPath, std::function<void()> beep, ArtFolder art,
                        QObject *parent = nullptr);
    /// Waits a few seconds at most for the last write (see BackgroundFileWriter).
    ~NotesTodoController() override;

    /// Replaces the journal with the file's when the file reads cleanly; otherwise keeps it.
    /// Call before the first save; the panel's view reads it only when this was not called.
    void load();
    /// Has the whole journal written; the status line shows the outcome once it is on disk
    /// (or could not be), and the first failure after a success beeps.
    void save();
    /// Waits up to `ms` milliseconds (forever when negative) for the journal's writes and
    /// shows their outcome; answers whether all of them finished.
    bool waitForSaved(int ms);

    /// Loads the file unless loaded, then builds the panel's root view; call once. The caller
    /// takes ownership.
    QWidget *makeView();
    /// Replaces every task row with fresh rows for the current tasks: a screenful at once and
    /// the rest a block at a time as the event loop turns (see hasAllRows()).
    void rebuildTodos();
    /// Whether every task has its row yet.
    bool hasAllRows() const;

    /// Adds the entry field's text, trimmed, as a new open task at the end; blank text does nothing.
    void addTodo();
    /// Ticks or unticks the task of the checkbox's row.
    void toggleTodo(QCheckBox *sender);
    /// Commits the row field's text, trimmed (even when nothing is left), to its task.
    void editTodo(QLineEdit *sender);
    /// Deletes the task of the button's row.
    void removeTodo(QPushButton *sender);
    /// Ticks the task `id` (a reminder's Done), unless it is gone; saved like a tick in its row.
    void tickTask(const QUuid &id);
    /// Sets the reminder of task `id` to `at` (with its UTC offset), or clears it when `at`
    /// is invalid; refused, as typing is, when the journal has no room for it. Answers
    /// whether the task now has that reminder.
    bool setReminder(const QUuid &id, const QDateTime &at);
    /// The note editor changed: the whole note, untrimmed, is saved.
    void noteTextDidChange();
    /// Editing of a text field ended: a row field commits its text; the entry field is ignored.
    void controlTextDidEndEditing(QLineEdit *field);

    /// Replaces the wall clock that reminders are chosen and shown by (tests).
    void setWallClock(std::function<QDateTime()> clock);

    /// The live journal.
    const NotesTodoData &data() const { return m_data; }

    /// What has the journal written and watches its file: the status, the file's path, the
    /// writer (tests look at these).
    JournalSaver &saver();
    /// The task list; null until makeView().
    TaskList *taskList() const;

Q_SIGNALS:
    /// The tasks changed: read, taken in from the file, or changed here.
    void tasksChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitPendingRowEdits();
    void chooseReminder(int row, const QDateTime &at);
    qsizetype indexOf(const QUuid &id) const;
    void takeIn(const QByteArray &bytes);
    qint64 journalBytes() const;
    bool hasRoomFor(qint64 growth) const;
    void refuseInput();
    void journalResized();
    TaskTextLimit *taskLimit(QLineEdit *field, bool entry);

    NotesTodoData m_data;
    // The journal's room: its ceiling, and the bytes it takes besides the note's text (the
    // note editor counts those).
    JournalCeiling m_ceiling{NotesTodoStore::kMaxBytes, 0};
    qint64 m_frameBytes = JournalSize::ofFrame({});
    JournalSaver *m_saver;
    bool m_takingIn = false; // the views are being set to a journal taken in
    bool m_focusedOnShow = false;
    bool m_loaded = false;
    std::function<void()> m_beep;
    std::function<QDateTime()> m_wallClock = [] { return QDateTime::currentDateTime(); };
    ArtFolder m_art;
    QPointer<TaskList> m_taskList;
    QPointer<NoteEditor> m_noteEditor;
    QPointer<QLineEdit> m_newTodoField;
};
