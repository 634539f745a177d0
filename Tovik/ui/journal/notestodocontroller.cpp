#include "ui/journal/notestodocontroller.h"

#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/storybookpalette.h"
#include "core/journal/journalsaver.h"
#include "ui/journal/noteeditor.h"
#include "core/journal/notestododocument.h"
#include "ui/journal/taskfield.h"
#include "ui/journal/tasklist.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least height of the note editor, which scrolls: a few lines (as the task list).
constexpr int kLeastListHeight = 96;

QColor calibrated(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}

QLabel *sectionTitle(const QString &text)
{
    const QFont font = Storybook::sectionFont(17, 16);
    return Storybook::inkLabel(text, Storybook::sectionInk(), &font);
}

} // namespace

NotesTodoController::NotesTodoController(QString dataPath, std::function<void()> beep, ArtFolder art,
                                         QObject *parent)
    : QObject(parent)
    , m_saver(new JournalSaver(std::move(dataPath), this))
    , m_beep(std::move(beep))
    , m_art(std::move(art))
{
    connect(m_saver, &JournalSaver::statusChanged, this, &NotesTodoController::setStatus);
    connect(m_saver, &JournalSaver::failingStarted, this, [this] {
        if (m_beep)
            m_beep();
    });
    connect(m_saver, &JournalSaver::foundOnDisk, this, &NotesTodoController::takeIn);
}

NotesTodoController::~NotesTodoController() = default;

const QString &NotesTodoController::dataURL() const
{
    return m_saver->path();
}

const QString &NotesTodoController::saveStatus() const
{
    return m_saver->status();
}

const QString &NotesTodoController::keptAsidePath() const
{
    return m_saver->keptAsidePath();
}

BackgroundFileWriter &NotesTodoController::writer()
{
    return m_saver->writer();
}

bool NotesTodoController::hasAllRows() const
{
    const TaskList *list = m_taskList.data();
    return !list || list->hasAllRows();
}

void NotesTodoController::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    if (m_taskList && m_clock)
        m_taskList->setClock(m_clock);
}

QString NotesTodoController::initialStatus()
{
    return JournalSaveStatus::initialText();
}

QString NotesTodoController::stalledStatus()
{
    return JournalSaveStatus::stalledText();
}

QString NotesTodoController::fullStatus()
{
    return JournalSaveStatus::fullText();
}

QString NotesTodoController::aboveLimitStatus()
{
    return JournalSaveStatus::aboveLimitText();
}

int NotesTodoController::tagOf(const QObject *control)
{
    return TaskList::tagOf(control);
}

// --- the file -------------------------------------------------------------------------

void NotesTodoController::load()
{
    if (std::optional<NotesTodoData> loaded = m_saver->load())
        m_data = std::move(*loaded);
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_ceiling = JournalCeiling(NotesTodoStore::kMaxBytes, JournalSize::of(m_data));
    if (m_ceiling.isAboveLimit())
        m_saver->refuseInput(true);
}

qint64 NotesTodoController::journalBytes() const
{
    const NoteEditor *editor = m_noteEditor.data();
    return m_frameBytes + (editor ? editor->noteBytes() : JournalSize::ofText(m_data.note));
}

bool NotesTodoController::hasRoomFor(qint64 growth) const
{
    return growth <= 0 || m_ceiling.fits(journalBytes() + growth);
}

void NotesTodoController::refuseInput()
{
    m_saver->refuseInput(m_ceiling.isAboveLimit());
}

void NotesTodoController::journalResized()
{
    m_ceiling.settle(journalBytes());
    if (NoteEditor *editor = m_noteEditor.data())
        editor->setNoteByteLimit(m_ceiling.bytes() - m_frameBytes);
}

TaskTextLimit *NotesTodoController::taskLimit(QLineEdit *field, bool entry)
{
    // A row's text is in the journal already and grows it by its difference; the entry's
    // becomes a whole new task.
    auto fits = [this, entry](const QString &before, const QString &after) {
        if (entry)
            return JournalSize::ofText(after) <= JournalSize::ofText(before)
                   || hasRoomFor(JournalSize::ofTask(after.trimmed()));
        return hasRoomFor(JournalSize::ofText(after.trimmed()) - JournalSize::ofText(before.trimmed()));
    };
    connect(field, &QLineEdit::inputRejected, this, &NotesTodoController::refuseInput);
    return new TaskTextLimit(field->text(), std::move(fits), field);
}

void NotesTodoController::save()
{
    journalResized();
    m_saver->save(m_data);
}

bool NotesTodoController::waitForSaved(int ms)
{
    return m_saver->waitForSaved(ms);
}

void NotesTodoController::checkFile()
{
    m_saver->checkFile();
}

void NotesTodoController::takeIn(const QByteArray &bytes)
{
    // Called for the newest write or look only: no change of the panel's is on its way.
    std::optional<NotesTodoData> theirs = NotesTodoDocument::read(bytes);
    if (!theirs || (m_taskList && m_taskList->holdsUnsavedEdits()))
        return;
    m_saver->takeBasis(bytes);
    if (*theirs == m_data)
        return;
    const bool tasksChanged = theirs->todos != m_data.todos;
    const bool noteChanged = theirs->note != m_data.note;
    m_data = std::move(*theirs);
    m_takingIn = true;
    if (noteChanged && m_noteEditor) {
        const int at = m_noteEditor->textCursor().position();
        m_noteEditor->setNoteText(m_data.note);
        QTextCursor cursor = m_noteEditor->textCursor();
        cursor.setPosition(std::min(at, m_noteEditor->document()->characterCount() - 1));
        m_noteEditor->setTextCursor(cursor);
    }
    if (tasksChanged)
        rebuildTodos();
    // Its room as for a journal just read: one written larger elsewhere is kept, not grown.
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_ceiling = JournalCeiling(NotesTodoStore::kMaxBytes, JournalSize::of(m_data));
    journalResized();
    m_takingIn = false;
}

void NotesTodoController::setStatus(const QString &text)
{
    for (const QPointer<StatusLine> &label : std::as_const(m_statusLabels)) {
        if (label)
            label->setStatus(text);
    }
}

// --- the views ------------------------------------------------------------------------

QWidget *NotesTodoController::makeView()
{
    load();
    auto *root = new StorybookCanvasView;
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(24, 20, 24, 22);
    column->setSpacing(14);

    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(2, 0, 2, 0); // 26 from the page's edges
    headerRow->addWidget(storybookHeader(m_art, QStringLiteral("ring-notes"),
                                         tr("Tovik\u2019s field journal"),
                                         tr("Keep small thoughts and next steps close by.")));
    column->addLayout(headerRow);

    auto *tabs = new QTabWidget;
    QWidget *notes = makeNotesView();
    notes->setObjectName(QStringLiteral("notes"));
    tabs->addTab(notes, tr("Notes", "the tab with the free-form note"));
    QWidget *todos = makeTodoView();
    todos->setObjectName(QStringLiteral("todos"));
    tabs->addTab(todos, tr("To-Dos"));
    column->addWidget(tabs, 1);
    // The journal opens on the note, ready to go on writing it.
    root->installEventFilter(this);
    return root;
}

bool NotesTodoController::eventFilter(QObject *watched, QEvent *event)
{
    // The first time the panel shows: its window hands the focus on to the note once active.
    if (event->type() == QEvent::Show && m_noteEditor && !m_focusedOnShow) {
        m_focusedOnShow = true;
        m_noteEditor->moveCursor(QTextCursor::End);
        m_noteEditor->setFocus(Qt::OtherFocusReason);
    }
    // Coming back to the panel: what changed elsewhere meanwhile shows, and a save that
    // failed (a full disk, another writer's lock) is tried again. Not on the file's own
    // changes: a failed write touches the folder, and would try again at once, forever.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        if (m_saver->isFailing())
            save();
        else
            checkFile();
    }
    return QObject::eventFilter(watched, event);
}

StatusLine *NotesTodoController::makeStatusLabel()
{
    auto *label = new StatusLine;
    label->setStatus(m_saver->status());
    m_statusLabels.append(label);
    return label;
}

QWidget *NotesTodoController::makeNotesView()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(10);
    column->addWidget(sectionTitle(tr("Quick notes")), 0, Qt::AlignLeft);
    column->addWidget(new QLabel(tr("Your notes are saved locally as you type.")), 0, Qt::AlignLeft);

    auto *editor = new NoteEditor;
    m_noteEditor = editor;
    editor->setAccessibleName(tr("Note", "the journal's free-form text"));
    editor->setFrameStyle(QFrame::Box | QFrame::Plain);
    editor->setLineWidth(1);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // At the panel's own size the editor takes all the height the page leaves; on a small
    // screen it gives up height before anything else does (it scrolls by itself).
    editor->setMinimumHeight(kLeastListHeight);
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, calibrated(0.99, 0.97, 0.92));
    pal.setColor(QPalette::Text, calibrated(0.20, 0.22, 0.30));
    editor->setPalette(pal);
    editor->setFont(Storybook::systemFont(14));
    editor->document()->setDocumentMargin(10);
    editor->setNoteText(m_data.note);
    journalResized();
    connect(editor, &QPlainTextEdit::textChanged, this, &NotesTodoController::noteTextDidChange);
    connect(editor, &NoteEditor::inputRefused, this, &NotesTodoController::refuseInput);
    column->addWidget(editor, 1);

    column->addWidget(makeStatusLabel(), 0, Qt::AlignLeft);
    return page;
}

QWidget *NotesTodoController::makeTodoView()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(12);
    column->addWidget(sectionTitle(tr("Little quests", "the to-do list's heading")), 0, Qt::AlignLeft);

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    auto *field = new QLineEdit;
    m_newTodoField = field;
    field->setAccessibleName(tr("New task"));
    field->setPlaceholderText(tr("Add a task\u2026"));
    field->setMinimumWidth(300);
    field->setValidator(taskLimit(field, true));
    connect(field, &QLineEdit::returnPressed, this, &NotesTodoController::addTodo);
    inputRow->addWidget(field, 1);
    auto *add = new QPushButton(tr("Add", "adds the typed task"));
    add->setSizePolicy(QSizePolicy::Fixed, add->sizePolicy().verticalPolicy());
    connect(add, &QPushButton::clicked, this, &NotesTodoController::addTodo);
    inputRow->addWidget(add);
    column->addLayout(inputRow);

    auto *list = new TaskList(m_data.todos);
    m_taskList = list;
    list->setFieldSetup([this](QLineEdit *text) { text->setValidator(taskLimit(text, false)); });
    if (m_clock)
        list->setClock(m_clock);
    connect(list, &TaskList::toggled, this, &NotesTodoController::toggleTodo);
    connect(list, &TaskList::edited, this, &NotesTodoController::editTodo);
    connect(list, &TaskList::editingEnded, this, &NotesTodoController::controlTextDidEndEditing);
    connect(list, &TaskList::removeClicked, this, &NotesTodoController::removeTodo);
    rebuildTodos();
    column->addWidget(list, 1);

    column->addWidget(makeStatusLabel(), 0, Qt::AlignLeft);
    return page;
}

void NotesTodoController::rebuildTodos()
{
    if (!m_taskList)
        return;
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
        if (field && field->isModified()) {
            const QString text = field->text().trimmed();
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
    commitPendingRowEdits();
    if (!hasRoomFor(JournalSize::ofTask(text))) {
        refuseInput(); // the field keeps the text
        return;
    }
    m_frameBytes += JournalSize::ofTask(text);
    TodoItem todo(text);
    const auto taken = [this](const QUuid &id) {
        return std::any_of(m_data.todos.cbegin(), m_data.todos.cend(), [&](const TodoItem &t) { return t.id == id; });
    };
    while (taken(todo.id))
        todo.id = QUuid::createUuid();
    m_data.todos.append(todo);
    m_newTodoField->clear();
    if (m_taskList)
        m_taskList->appendRow();
    save();
}

void NotesTodoController::toggleTodo(QCheckBox *sender)
{
    const int tag = tagOf(sender);
    if (tag < 0 || tag >= m_data.todos.size())
        return;
    m_data.todos[tag].isDone = sender->isChecked();
    save();
}

void NotesTodoController::editTodo(QLineEdit *sender)
{
    const int tag = tagOf(sender);
    if (tag < 0 || tag >= m_data.todos.size())
        return;
    const QString text = sender->text().trimmed();
    const qint64 growth = JournalSize::ofText(text) - JournalSize::ofText(m_data.todos.at(tag).text);
    if (!hasRoomFor(growth)) {
        // Only reached past the field's own check: the field shows what is saved.
        refuseInput();
        sender->setText(m_data.todos.at(tag).text);
        return;
    }
    m_frameBytes += growth;
    m_data.todos[tag].text = text;
    sender->setModified(false);
    save();
}

void NotesTodoController::removeTodo(QPushButton *sender)
{
    const int tag = tagOf(sender);
    if (tag < 0 || tag >= m_data.todos.size())
        return;
    if (m_taskList)
        m_taskList->removed(sender);
    const bool hadFocus = sender->hasFocus();
    commitPendingRowEdits();
    m_frameBytes -= JournalSize::ofTask(m_data.todos.at(tag).text);
    m_data.todos.removeAt(tag);
    if (m_taskList)
        m_taskList->removeRow(tag, hadFocus, m_newTodoField);
    save();
}

void NotesTodoController::noteTextDidChange()
{
    if (!m_noteEditor || m_takingIn)
        return;
    m_data.note = m_noteEditor->noteText();
    save();
}

void NotesTodoController::controlTextDidEndEditing(QLineEdit *field)
{
    if (!field || field == m_newTodoField)
        return;
    editTodo(field);
}
