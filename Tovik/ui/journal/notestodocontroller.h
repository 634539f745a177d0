#pragma once

#include "ui/panels/statusline.h"
#include "ui/art/artfolder.h"
#include "core/journal/journalsize.h"
#include "core/journal/notestododata.h"
#include "core/journal/notestodostore.h"

#include <QList>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class NoteEditor;
class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TaskField;
class TaskListKeys;
class TaskTextLimit;
class TaskRowWidget;
class QVBoxLayout;
class QWidget;

// The journal panel: a "Notes" tab with one free-text note and a "To-Dos" tab with a task
// list. Owns the live journal and has it written to its file after every change, on a thread
// of its own so that a slow disk never holds up the panel, showing how the last save went in
// a status line at the foot of both tabs.
class NotesTodoController : public QObject {
    Q_OBJECT
public:
    /// A controller for the journal file at `dataPath`; `beep` sounds when saving starts to
    /// fail and the header icon comes from `art`. Nothing is read until `makeView()`.
    NotesTodoController(QString dataPath, std::function<void()> beep, ArtFolder art,
                        QObject *parent = nullptr);
    /// Waits a few seconds at most for the last write (see BackgroundFileWriter).
    ~NotesTodoController() override;

    /// Where the journal file lives.
    const QString &dataURL() const { return m_store->path(); }
    /// Replaces the journal with the file's when the file reads cleanly; otherwise keeps it.
    /// Call before the first save.
    void load();
    /// Has the whole journal written; the status line shows the outcome once it is on disk
    /// (or could not be), and the first failure after a success beeps.
    void save();
    /// Waits up to `ms` milliseconds (forever when negative) for the journal's writes and
    /// shows their outcome; answers whether all of them finished.
    bool waitForSaved(int ms);
    /// Looks, beside the panel, for changes made to the file elsewhere (another owl, a sync
    /// tool, an editor) and shows them when the panel holds nothing unsaved; when a write is
    /// under way, looks again once it is done. Runs when the file or its folder changes, and
    /// when the panel is shown or activated (which after a failed save tries it again).
    void checkFile();

    /// Loads the file, then builds the panel's root view; call once. The caller takes ownership.
    QWidget *makeView();
    /// Replaces every task row with fresh rows for the current tasks: a screenful at once and
    /// the rest a block at a time as the event loop turns (see hasAllRows()).
    void rebuildTodos();
    /// Whether every task has its row yet.
    bool hasAllRows() const { return m_rows.size() >= m_data.todos.size(); }
    /// Rows made at once when the list is built; the others follow a block at a time.
    static constexpr int kFirstRows = 40;
    /// Rows per block: a change lays out and paints only its own block and the list of blocks.
    static constexpr int kBlockRows = 40;
    /// Replaces the millisecond clock that tells a double click from two clicks (tests).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    /// Adds the entry field's text, trimmed, as a new open task at the end; blank text does nothing.
    void addTodo();
    /// Ticks or unticks the task of the checkbox's row.
    void toggleTodo(QCheckBox *sender);
    /// Commits the row field's text, trimmed (even when nothing is left), to its task.
    void editTodo(QLineEdit *sender);
    /// Deletes the task of the button's row.
    void removeTodo(QPushButton *sender);
    /// The note editor changed: the whole note, untrimmed, is saved.
    void noteTextDidChange();
    /// Editing of a text field ended: a row field commits its text; the entry field is ignored.
    void controlTextDidEndEditing(QLineEdit *field);

    /// The live journal.
    const NotesTodoData &data() const { return m_data; }
    /// The status line's text.
    const QString &saveStatus() const { return m_saveStatus; }
    /// Where the journal file on disk was last kept aside (it was unreadable, or changed by
    /// another program in ways that overlap the panel's); empty when none was.
    const QString &keptAsidePath() const { return m_keptAsidePath; }
    /// The writer of the journal file (tests hold its writes).
    BackgroundFileWriter &writer() { return *m_writer; }

    /// The status shown until the first save.
    static QString initialStatus();
    /// The status while a write has made no progress for kStalledMs.
    static QString stalledStatus();
    /// The status when input was refused because the journal holds NotesTodoStore::kMaxBytes.
    static QString fullStatus();
    /// The status of a journal read larger than NotesTodoStore::kMaxBytes, which may not grow.
    static QString aboveLimitStatus();
    /// How long a write may take before the status says the journal is still being saved.
    static constexpr int kStalledMs = 1000;
    /// The row position a control stands for (its tag, or its row's); -1 when it carries none.
    static int tagOf(const QObject *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One task's row and its controls, which the row owns.
    struct TaskRow {
        QPointer<TaskRowWidget> widget;
        QWidget *block = nullptr; // the block of rows it is laid out in
        QCheckBox *done = nullptr;
        TaskField *text = nullptr;
        QPushButton *remove = nullptr;
    };

    QWidget *makeNotesView();
    QWidget *makeTodoView();
    StatusLine *makeStatusLabel();
    void setStatus(const QString &text);
    TaskRow makeRow(int index);
    void buildRows(qsizetype count);
    void buildNextBlock();
    void numberRow(const TaskRow &row, int index);
    void dropRow(const TaskRow &row);
    void scrollToRow(const TaskRow &row);
    bool isSecondClickOfRemoval(const QPoint &where) const;
    void commitPendingRowEdits();
    void writeFinished(quint64 sequence, const BackgroundFileWriter::Outcome &outcome);
    void writeStalled();
    void watchFile();
    void fileChanged();
    void takeIn(const QByteArray &bytes);
    bool holdsUnsavedEdits() const;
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
    // Shared with the writer's thread, which alone uses it once the journal is loaded.
    std::shared_ptr<NotesTodoStore> m_store;
    std::unique_ptr<BackgroundFileWriter> m_writer;
    quint64 m_lastSubmitted = 0; // the newest save
    quint64 m_refusedAfter = 0;  // the newest contents submitted when input was last refused
    quint64 m_lastRefresh = 0;   // the newest look at the file
    quint64 m_newest = 0;        // the newest of either
    bool m_checkAgain = false;   // the file changed while a write was under way
    bool m_takingIn = false;     // the views are being set to a journal taken in
    bool m_focusedOnShow = false;
    bool m_loaded = false;
    // The version of the file the journal was last taken from (see NotesTodoStore::write).
    QByteArray m_basis;
    QTimer *m_stallTimer;
    QFileSystemWatcher *m_watcher;
    bool m_failing = false;
    QString m_keptAsidePath;
    QString m_keptAsideNotice; // shown instead of "Saved locally" once a file was kept aside
    std::function<void()> m_beep;
    ArtFolder m_art;
    QString m_saveStatus;
    QPointer<QWidget> m_todoRows;
    QVBoxLayout *m_todoRowsLayout = nullptr;
    QPointer<QScrollArea> m_todoScroll;
    TaskListKeys *m_taskListKeys = nullptr; // owned by the list's scroll area
    QList<TaskRow> m_rows;
    // The accessible names of a row's controls at each place in the list, made once.
    struct RowNames {
        QString done;
        QString text;
        QString remove;
    };
    QList<RowNames> m_rowNames;
    // The press on a Delete button under way, and where and when the last one removed a task:
    // the second click of a double click lands on the row that moved up under the pointer.
    QPointer<QPushButton> m_pressedRemove;
    QPoint m_pressedAt;
    QPoint m_removedAt;
    qint64 m_removedTime = -1;
    QElapsedTimer m_uptime;
    std::function<qint64()> m_clock;
    QPointer<NoteEditor> m_noteEditor;
    QPointer<QLineEdit> m_newTodoField;
    QList<QPointer<StatusLine>> m_statusLabels;
};
