#include "ui/journal/notestodocontroller.h"

#include "core/journal/journalsaver.h"
#include "core/journal/notestododocument.h"
#include "ui/journal/journalpages.h"
#include "ui/journal/noteeditor.h"
#include "ui/journal/taskfield.h"
#include "ui/journal/tasklist.h"
#include "ui/journal/taskrowwidget.h"
#include "ui/panels/statusline.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

NotesTodoController::NotesTodoController(QString dataPath, std::function<void()> beep, ArtFolder art,
                                         QObject *parent)
    : QObject(parent)
    , m_saver(new JournalSaver(std::move(dataPath), this))
    , m_beep(std::move(beep))
    , m_art(std::move(art))
{
    connect(m_saver, &JournalSaver::failingStarted, this, [this] {
        // Calling an empty std::function throws, so a controller made without a beep has to skip
        // it.
        if (m_beep)
            m_beep();
    });
    connect(m_saver, &JournalSaver::foundOnDisk, this, &NotesTodoController::takeIn);
}

NotesTodoController::~NotesTodoController() = default;

JournalSaver &NotesTodoController::saver()
{
    return *m_saver;
}

TaskList *NotesTodoController::taskList() const
{
    return m_taskList.data();
}

bool NotesTodoController::hasAllRows() const
{
    const TaskList *list = m_taskList.data();
    return !list || list->hasAllRows();
}

// --- the file -------------------------------------------------------------------------

void NotesTodoController::load()
{
    // A failed load leaves m_data as it was, and the sizes below are then taken from that.
    if (std::optional<NotesTodoData> loaded = m_saver->load())
        m_data = std::move(*loaded);
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_ceiling = JournalCeiling(NotesTodoStore::kMaxBytes, JournalSize::of(m_data));
    if (m_ceiling.isAboveLimit())
        m_saver->refuseInput(true);
    // Set even when nothing could be read, so makeView() does not load a second time.
    m_loaded = true;
    Q_EMIT tasksChanged();
}

qint64 NotesTodoController::journalBytes() const
{
    const NoteEditor *editor = m_noteEditor.data();
    // The editor keeps a running count, which spares measuring the whole note at each check.
    // Before makeView(), or once the editor is gone, the note in m_data is measured instead.
    return m_frameBytes + (editor ? editor->noteBytes() : JournalSize::ofText(m_data.note));
}

bool NotesTodoController::hasRoomFor(qint64 growth) const
{
    // Shrinking or keeping the size passes without asking the ceiling, so a journal already too
    // large can still be cut down. Otherwise the size after the change counts: 990 bytes growing
    // by 20 asks whether 1010 fit.
    return growth <= 0 || m_ceiling.fits(journalBytes() + growth);
}

void NotesTodoController::refuseInput()
{
    m_saver->refuseInput(m_ceiling.isAboveLimit());
}

void NotesTodoController::journalResized()
{
    // The ceiling is settled on the new size before bytes() is read for the editor. The note may
    // take what the tasks leave: with a ceiling of 1000 bytes and a frame of 300, its limit is
    // 700. Callers must have brought m_frameBytes up to date.
    m_ceiling.settle(journalBytes());
    if (NoteEditor *editor = m_noteEditor.data())
        editor->setNoteByteLimit(m_ceiling.bytes() - m_frameBytes);
}

TaskTextLimit *NotesTodoController::taskLimit(QLineEdit *field, bool entry)
{
    // QLineEdit emits inputRejected when its validator turns typing down, so a full journal is
    // reported the same way for task fields as for the note.
    connect(field, &QLineEdit::inputRejected, this, &NotesTodoController::refuseInput);
    return new TaskTextLimit(field->text(), entry, [this](qint64 growth) { return hasRoomFor(growth); }, field);
}

void NotesTodoController::save()
{
    // A longer task leaves less room for the note and a removed one gives room back, so the
    // editor's limit is renewed with every save.
    journalResized();
    m_saver->save(m_data);
}

bool NotesTodoController::waitForSaved(int ms)
{
    return m_saver->waitForSaved(ms);
}

void NotesTodoController::takeIn(const QByteArray &bytes)
{
    // Called for the newest write or look only: no change of the panel's is on its way.
    std::optional<NotesTodoData> theirs = NotesTodoDocument::read(bytes);
    // Text still being edited in a row wins over the file: nothing is taken in, and the basis
    // stays the old one.
    if (!theirs || (m_taskList && m_taskList->holdsUnsavedEdits()))
        return;
    // Done before the comparison, so that the saver's basis follows the file even when its content
    // equals m_data.
    m_saver->takeBasis(bytes);
    if (*theirs == m_data)
        return;
    const bool tasksChanged = theirs->todos != m_data.todos;
    const bool noteChanged = theirs->note != m_data.note;
    m_data = std::move(*theirs);
    // Setting the note makes the editor emit textChanged. With this flag up noteTextDidChange()
    // ignores it; otherwise taking in a file would write it straight back.
    m_takingIn = true;
    if (noteChanged && m_noteEditor) {
        const int at = m_noteEditor->textCursor().position();
        m_noteEditor->setNoteText(m_data.note);
        QTextCursor cursor = m_noteEditor->textCursor();
        // The new note may be shorter than the old cursor position. characterCount() includes the
        // final paragraph separator, so for "abc" it is 4 and the last valid position is 3; a
        // cursor that stood at 10 lands there.
        cursor.setPosition(std::min(at, m_noteEditor->document()->characterCount() - 1));
        m_noteEditor->setTextCursor(cursor);
    }
    if (tasksChanged)
        rebuildTodos();
    // Its room as for a journal just read: one written larger elsewhere is kept, not grown.
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_ceiling = JournalCeiling(NotesTodoStore::kMaxBytes, JournalSize::of(m_data));
    // No save() follows here to do this, so the editor gets its new limit now.
    journalResized();
    m_takingIn = false;
    if (tasksChanged)
        Q_EMIT this->tasksChanged();
}

// --- the views ------------------------------------------------------------------------

QWidget *NotesTodoController::makeView()
{
    // Read at start for the reminders, and kept up with the file since: not read again.
    if (!m_loaded)
        load();
    const JournalPages::Widgets pages = JournalPages::build(m_art, m_data.todos);
    for (StatusLine *line : pages.statusLines) {
        // The signal tells of later changes only, so the present status is set by hand first.
        line->setStatus(m_saver->status());
        connect(m_saver, &JournalSaver::statusChanged, line, &StatusLine::setStatus);
    }

    NoteEditor *editor = pages.noteEditor;
    m_noteEditor = editor;
    // The note is set before textChanged is connected, so opening the panel saves nothing. It also
    // precedes journalResized(), which from here on reads the note's size from the editor.
    editor->setNoteText(m_data.note);
    journalResized();
    connect(editor, &QPlainTextEdit::textChanged, this, &NotesTodoController::noteTextDidChange);
    connect(editor, &NoteEditor::inputRefused, this, &NotesTodoController::refuseInput);

    QLineEdit *field = pages.newTaskField;
    m_newTodoField = field;
    field->setValidator(taskLimit(field, true));
    connect(field, &QLineEdit::returnPressed, this, &NotesTodoController::addTodo);
    connect(pages.addButton, &QPushButton::clicked, this, &NotesTodoController::addTodo);

    TaskList *list = pages.taskList;
    m_taskList = list;
    // Given to the list, like the clock and the connections below, before rebuildTodos() has it
    // make rows.
    list->setFieldSetup([this](QLineEdit *text) { text->setValidator(taskLimit(text, false)); });
    list->setWallClock(m_wallClock);
    connect(list, &TaskList::toggled, this, &NotesTodoController::toggleTodo);
    connect(list, &TaskList::edited, this, &NotesTodoController::editTodo);
    connect(list, &TaskList::editingEnded, this, &NotesTodoController::controlTextDidEndEditing);
    connect(list, &TaskList::removeClicked, this, &NotesTodoController::removeTodo);
    connect(list, &TaskList::reminderChosen, this, &NotesTodoController::chooseReminder);
    rebuildTodos();
    // The journal opens on the note, ready to go on writing it.
    pages.root->installEventFilter(this);
    return pages.root;
}

bool NotesTodoController::eventFilter(QObject *watched, QEvent *event)
{
    // The first time the panel shows: its window hands the focus on to the note once active.
    if (event->type() == QEvent::Show && m_noteEditor && !m_focusedOnShow) {
        // Later shows leave the cursor and the focus where the user put them.
        m_focusedOnShow = true;
        m_noteEditor->moveCursor(QTextCursor::End);
        m_noteEditor->setFocus(Qt::OtherFocusReason);
    }
    // Coming back to the panel: what changed elsewhere meanwhile shows, and a save that
    // failed (a full disk, another writer's lock) is tried again. Not on the file's own
    // changes: a failed write touches the folder, and would try again at once, forever.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        // While saving fails, m_data holds changes the file lacks, so it is written again.
        // Otherwise the file is looked at, and a change found there comes back through takeIn().
        if (m_saver->isFailing())
            save();
        else
            m_saver->checkFile();
        // "Tomorrow 09:00" set yesterday reads "09:00" today: the labels follow the day
        // without a timer running while the panel stands idle.
        if (m_taskList)
            m_taskList->refreshReminderLabels();
    }
    return QObject::eventFilter(watched, event);
}

void NotesTodoController::rebuildTodos()
{
    if (!m_taskList)
        return;
    // Counted afresh from the tasks, as the single steps that keep this sum up to date do not
    // cover a list replaced as a whole.
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_taskList->rebuild();
}

// --- the actions ----------------------------------------------------------------------

void NotesTodoController::commitPendingRowEdits()
{
    if (!m_taskList)
        return;
    // Rows change places only once every task has its row.
    m_taskList->buildAll();
    // A row field whose editing has not ended yet (no Return, still focused) holds text the
    // user typed; take it into its task before the rows change places.
    for (qsizetype i = 0; i < m_data.todos.size(); ++i) {
        QLineEdit *field = m_taskList->fieldAt(int(i));
        // isModified() is true for text the user typed and false after setText(), so untouched
        // rows are passed over.
        if (field && field->isModified()) {
            const QString text = field->text().trimmed();
            // Must come before the assignment below, while the task still holds its old text: the
            // sum moves by the difference between the two.
            m_frameBytes += JournalSize::ofText(text) - JournalSize::ofText(m_data.todos.at(i).text);
            m_data.todos[i].text = text;
            field->setModified(false);
        }
    }
}

void NotesTodoController::addTodo()
{
    if (!m_newTodoField)
        return;
    const QString text = m_newTodoField->text().trimmed(); // also line breaks
    if (text.isEmpty())
        return;
    // Edits pending in other rows change m_frameBytes, so they are taken in before the room for
    // the new task is checked.
    commitPendingRowEdits();
    if (!hasRoomFor(JournalSize::ofTask(text))) {
        refuseInput(); // the field keeps the text
        return;
    }
    m_frameBytes += JournalSize::ofTask(text);
    m_data.appendTask(text);
    m_newTodoField->clear();
    if (m_taskList)
        m_taskList->appendRow();
    save();
    Q_EMIT tasksChanged();
}

void NotesTodoController::toggleTodo(QCheckBox *sender)
{
    const int tag = TaskRowWidget::tagOf(sender);
    if (tag < 0 || tag >= m_data.todos.size())
        return;
    m_data.todos[tag].isDone = sender->isChecked();
    save();
    Q_EMIT tasksChanged();
}

void NotesTodoController::editTodo(QLineEdit *sender)
{
    const int tag = TaskRowWidget::tagOf(sender);
    if (tag < 0 || tag >= m_data.todos.size())
        return;
    const QString text = sender->text().trimmed();
    const qint64 growth = JournalSize::ofText(text) - JournalSize::ofText(m_data.todos.at(tag).text);
    if (!hasRoomFor(growth)) {
        // Only reached past the field's own check: the field shows what is saved.
        refuseInput();
        // setText() also clears the field's modified flag, so commitPendingRowEdits() will not
        // take this row for an unsaved edit.
        sender->setText(m_data.todos.at(tag).text);
        return;
    }
    m_frameBytes += growth;
    m_data.todos[tag].text = text;
    sender->setModified(false);
    save();
    Q_EMIT tasksChanged();
}

void NotesTodoController::removeTodo(QPushButton *sender)
{
    const int tag = TaskRowWidget::tagOf(sender);
    if (tag < 0 || tag >= m_data.todos.size())
        return;
    if (m_taskList)
        m_taskList->removed(sender);
    // Asked before removeRow(), which needs to know whether the focus stood on the button of the
    // row that goes.
    const bool hadFocus = sender->hasFocus();
    // Has to run while rows and tasks still agree. After removing task 1 of 0 to 2, the old task 2
    // has index 1, and text typed in its row would be stored under the wrong index.
    commitPendingRowEdits();
    // The size is taken off before removeAt(), while the task's text and reminder can still be
    // measured.
    m_frameBytes -= JournalSize::ofTask(m_data.todos.at(tag).text) + JournalSize::ofReminder(m_data.todos.at(tag).remindAt);
    m_data.todos.removeAt(tag);
    if (m_taskList)
        m_taskList->removeRow(tag, hadFocus, m_newTodoField);
    save();
    Q_EMIT tasksChanged();
}

qsizetype NotesTodoController::indexOf(const QUuid &id) const
{
    // A linear search by id, which stays valid when rows move; -1 tells the caller that the task
    // is gone.
    const auto found = std::find_if(m_data.todos.cbegin(), m_data.todos.cend(),
                                    [&](const TodoItem &task) { return task.id == id; });
    return found == m_data.todos.cend() ? -1 : found - m_data.todos.cbegin();
}

void NotesTodoController::tickTask(const QUuid &id)
{
    const qsizetype index = indexOf(id);
    // A task already done is left alone, so a repeated Done causes no further save.
    if (index < 0 || m_data.todos.at(index).isDone)
        return;
    m_data.todos[index].isDone = true;
    if (m_taskList)
        m_taskList->refreshRow(int(index));
    save();
    Q_EMIT tasksChanged();
}

bool NotesTodoController::setReminder(const QUuid &id, const QDateTime &at)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    TodoItem &task = m_data.todos[index];
    // Clearing a reminder that is not set already has the wanted outcome: it answers true without
    // a save or a signal.
    if (!task.remindAt.isValid() && !at.isValid())
        return true;
    // Only the difference counts, so replacing one reminder with another needs room just for what
    // the new one takes beyond the old.
    const qint64 growth = JournalSize::ofReminder(at) - JournalSize::ofReminder(task.remindAt);
    if (!hasRoomFor(growth)) {
        refuseInput();
        return false;
    }
    m_frameBytes += growth;
    task.remindAt = at;
    if (m_taskList)
        m_taskList->refreshRow(int(index));
    save();
    Q_EMIT tasksChanged();
    return true;
}

void NotesTodoController::chooseReminder(int row, const QDateTime &at)
{
    // The row is turned into the task's id, so a choice in the list runs through the same room
    // check and save as other callers of setReminder().
    if (row >= 0 && row < m_data.todos.size())
        setReminder(m_data.todos.at(row).id, at);
}

void NotesTodoController::setWallClock(std::function<QDateTime()> clock)
{
    m_wallClock = std::move(clock);
    // Before makeView() the clock is just kept, and makeView() hands it to the new list.
    if (m_taskList)
        m_taskList->setWallClock(m_wallClock);
}

void NotesTodoController::noteTextDidChange()
{
    if (!m_noteEditor || m_takingIn)
        return;
    // The note is copied into m_data before save(), which writes from m_data and not from the
    // editor.
    m_data.note = m_noteEditor->noteText();
    save();
}

void NotesTodoController::controlTextDidEndEditing(QLineEdit *field)
{
    // Leaving the entry field must not add a task; that takes Return or the add button, which call
    // addTodo().
    if (!field || field == m_newTodoField)
        return;
    editTodo(field);
}
