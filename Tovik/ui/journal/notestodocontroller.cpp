#include "ui/journal/notestodocontroller.h"

#include "ui/panels/accessiblename.h"
#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/storybookpalette.h"
#include "core/files/appfiles.h"
#include "core/files/backgroundfilewriter.h"
#include "ui/journal/noteeditor.h"
#include "core/journal/notestododocument.h"
#include "ui/journal/taskfield.h"
#include "ui/journal/tasklistkeys.h"
#include "ui/journal/taskrowwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringBuilder>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kTag = "tag";

// The least height of the note editor and of the task list, which scroll: a few lines.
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
    // A journal an older version let grow larger is still read; the panel keeps it from growing.
    , m_store(std::make_shared<NotesTodoStore>(std::move(dataPath), JournalSize::kOlderVersionsMaxBytes))
    , m_writer(std::make_unique<BackgroundFileWriter>(
          m_store->path(), [store = m_store](const QByteArray &bytes) { return store->write(bytes); }))
    , m_stallTimer(new QTimer(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_beep(std::move(beep))
    , m_art(std::move(art))
    , m_saveStatus(initialStatus())
{
    m_uptime.start();
    m_clock = [this] { return m_uptime.elapsed(); };
    connect(m_writer.get(), &BackgroundFileWriter::written, this, &NotesTodoController::writeFinished);
    m_stallTimer->setSingleShot(true);
    m_stallTimer->setInterval(kStalledMs);
    connect(m_stallTimer, &QTimer::timeout, this, &NotesTodoController::writeStalled);
    // Inotify: nothing runs until something changes.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &NotesTodoController::fileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &NotesTodoController::fileChanged);
}

NotesTodoController::~NotesTodoController() = default;

QString NotesTodoController::initialStatus()
{
#ifdef Q_OS_MACOS
    return tr("Autosaved on this Mac");
#else
    return tr("Autosaved on this computer");
#endif
}

QString NotesTodoController::stalledStatus()
{
    return tr("Saving\u2026");
}

QString NotesTodoController::fullStatus()
{
    return tr("Journal full: %1 MiB at most", "%1 is the journal's size limit").arg(NotesTodoStore::kMaxBytes >> 20);
}

QString NotesTodoController::aboveLimitStatus()
{
    return tr("Journal larger than %1 MiB: no room to add", "%1 is the journal's size limit")
        .arg(NotesTodoStore::kMaxBytes >> 20);
}

int NotesTodoController::tagOf(const QObject *control)
{
    // A row's controls share the tag of their row.
    if (!control)
        return -1;
    QVariant tag = control->property(kTag);
    if (!tag.isValid() && control->parent())
        tag = control->parent()->property(kTag);
    bool ok = false;
    const int index = tag.toInt(&ok);
    return ok ? index : -1;
}

// --- the file -------------------------------------------------------------------------

void NotesTodoController::load()
{
    if (std::optional<NotesTodoData> loaded = m_store->load())
        m_data = std::move(*loaded);
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_ceiling = JournalCeiling(NotesTodoStore::kMaxBytes, JournalSize::of(m_data));
    if (m_ceiling.isAboveLimit())
        m_saveStatus = aboveLimitStatus();
    m_loaded = true;
    watchFile();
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
    m_refusedAfter = m_lastSubmitted;
    setStatus(m_ceiling.isAboveLimit() ? aboveLimitStatus() : fullStatus());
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
    // The copy shares its text with the live journal until the next edit; it is encoded on
    // the writer's thread, and only if no newer one replaces it first.
    m_lastSubmitted = m_writer->submitJob([store = m_store, data = m_data, basis = m_basis] {
        return store->write(NotesTodoDocument::write(data), basis);
    });
    m_newest = m_lastSubmitted;
    if (!m_stallTimer->isActive())
        m_stallTimer->start();
}

bool NotesTodoController::waitForSaved(int ms)
{
    return m_writer->waitForIdle(ms);
}

void NotesTodoController::checkFile()
{
    if (!m_loaded)
        return;
    // A look now could miss what the write under way does, or be replaced by it.
    if (!m_writer->isIdle()) {
        m_checkAgain = true;
        return;
    }
    m_lastRefresh = m_writer->submitLook([store = m_store, basis = m_basis] { return store->refresh(basis); });
    m_newest = m_lastRefresh;
}

void NotesTodoController::watchFile()
{
    // The file and its folder: a replacement by rename ends the file's watch, and a file
    // made where none was shows only in the folder. A linked journal: the file it points to.
    const QString target = AppFiles::finalTarget(m_store->path());
    QStringList paths{QFileInfo(m_store->path()).absolutePath(), QFileInfo(target).absolutePath(), target};
    paths.removeDuplicates();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    for (const QString &path : std::as_const(paths)) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
}

void NotesTodoController::fileChanged()
{
    watchFile();
    checkFile();
}

bool NotesTodoController::holdsUnsavedEdits() const
{
    // Every edit is saved as it is made; a row field's text is taken when it is edited.
    for (const TaskRow &row : m_rows) {
        if (row.widget && row.text->isModified())
            return true;
    }
    return false;
}

void NotesTodoController::takeIn(const QByteArray &bytes)
{
    // Called for the newest write or look only: no change of the panel's is on its way.
    std::optional<NotesTodoData> theirs = NotesTodoDocument::read(bytes);
    if (!theirs || holdsUnsavedEdits())
        return;
    m_basis = NotesTodoStore::basisOf(bytes);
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

void NotesTodoController::writeFinished(quint64 sequence, const BackgroundFileWriter::Outcome &outcome)
{
    const bool newest = sequence == m_newest;
    if (sequence == m_lastSubmitted) {
        m_stallTimer->stop();
    } else if (sequence != m_lastRefresh) {
        m_stallTimer->start(); // a write finished: the disk answers
    }
    if (sequence != m_lastRefresh) {
        if (!outcome.setAside.isEmpty()) {
            m_keptAsidePath = outcome.setAside;
            m_keptAsideNotice =
                tr("%1: kept as %2", "%1 says why the journal file was set aside; %2 is the name it was given")
                    .arg(outcome.whySetAside, QFileInfo(outcome.setAside).fileName());
        }
        if (!outcome.written) {
            setStatus(tr("Could not save"));
            // Once per run of failures: typing on a full disk would otherwise ring at every key.
            if (!m_failing && m_beep)
                m_beep();
            m_failing = true;
        } else {
            m_failing = false;
            // Earlier contents on disk are not yet what the panel shows: the newest tells. A
            // copy kept aside is named by the save that made it (or the next one shown). A
            // refusal since the newest change stays in view: that save tells nothing new.
            if (sequence == m_lastSubmitted && m_refusedAfter != sequence) {
                setStatus(m_keptAsideNotice.isEmpty() ? tr("Saved locally") : m_keptAsideNotice);
                m_keptAsideNotice.clear();
            }
            watchFile(); // the first save makes the folder
        }
    }
    // What the file holds beyond the panel's journal shows once nothing newer is on its way.
    if (newest && !outcome.takenIn.isEmpty())
        takeIn(outcome.takenIn);
    if (m_checkAgain && m_writer->isIdle()) {
        m_checkAgain = false;
        checkFile();
    }
}

void NotesTodoController::writeStalled()
{
    if (!m_writer->isIdle())
        setStatus(stalledStatus());
}

void NotesTodoController::setStatus(const QString &text)
{
    m_saveStatus = text;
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
    // A Delete button (the only watched control with a tag): a press within a double click of
    // the one that deleted a task, where it was, is the second click of that double click.
    if (auto *remove = qobject_cast<QPushButton *>(watched); remove && tagOf(remove) >= 0) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const QPoint where = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            if (isSecondClickOfRemoval(where))
                return true;
            m_pressedRemove = remove;
            m_pressedAt = where;
        }
        return QObject::eventFilter(watched, event);
    }
    if (qobject_cast<QPushButton *>(watched))
        return QObject::eventFilter(watched, event);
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
        if (m_failing)
            save();
        else
            checkFile();
    }
    return QObject::eventFilter(watched, event);
}

StatusLine *NotesTodoController::makeStatusLabel()
{
    auto *label = new StatusLine;
    label->setStatus(m_saveStatus);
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

    auto *scroll = new QScrollArea;
    scroll->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows are as wide as the visible area; only a panel shrunk below their least width
    // scrolls them sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(kLeastListHeight); // as the note editor
    // Not a stop of its own between "Add" and the first task: it has nothing to say and
    // draws no focus. Its rows take Up and Down.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_todoScroll = scroll;
    auto *rows = new QWidget;
    rows->setAutoFillBackground(false);
    // No style sheet here: under one, every control of every row gets a style of its own
    // (about 30 KiB a row). A task's field draws itself without border or background.
    m_todoRows = rows;
    m_todoRowsLayout = new QVBoxLayout(rows);
    m_todoRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_todoRowsLayout->setSpacing(8);
    m_todoRowsLayout->setAlignment(Qt::AlignTop);
    scroll->setWidget(rows);
    m_taskListKeys = new TaskListKeys(scroll, [this](int index) -> QWidget * {
        if (index < 0 || index >= m_data.todos.size())
            return nullptr;
        while (index >= m_rows.size() && !hasAllRows())
            buildNextBlock();
        return index < m_rows.size() ? m_rows.at(index).widget.data() : nullptr;
    });
    rebuildTodos();
    column->addWidget(scroll, 1);

    column->addWidget(makeStatusLabel(), 0, Qt::AlignLeft);
    return page;
}

void NotesTodoController::rebuildTodos()
{
    if (!m_todoRows)
        return;
    for (const TaskRow &row : std::as_const(m_rows))
        dropRow(row);
    m_rows.clear();
    m_frameBytes = JournalSize::ofFrame(m_data.todos);
    m_rows.reserve(m_data.todos.size());
    // A screenful now; a long list goes on a block at a time after the panel shows.
    buildRows(kFirstRows);
    if (!hasAllRows())
        QTimer::singleShot(0, this, &NotesTodoController::buildNextBlock);
}

void NotesTodoController::buildRows(qsizetype count)
{
    const qsizetype end = std::min(m_data.todos.size(), m_rows.size() + count);
    while (m_rows.size() < end)
        m_rows.append(makeRow(int(m_rows.size())));
}

void NotesTodoController::buildNextBlock()
{
    if (!m_todoRows || hasAllRows())
        return;
    buildRows(kBlockRows);
    if (!hasAllRows())
        QTimer::singleShot(0, this, &NotesTodoController::buildNextBlock);
}

NotesTodoController::TaskRow NotesTodoController::makeRow(int index)
{
    // Rows are only ever added at the end: into the last block while it has room.
    TaskRow row;
    QWidget *last = m_rows.isEmpty() ? nullptr : m_rows.constLast().block;
    if (last && last->layout()->count() < kBlockRows) {
        row.block = last;
    } else {
        row.block = new QWidget;
        auto *blockLayout = new QVBoxLayout(row.block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(m_todoRowsLayout->spacing());
        blockLayout->setAlignment(Qt::AlignTop);
        m_todoRowsLayout->addWidget(row.block);
    }
    const TodoItem &todo = m_data.todos.at(index);
    row.widget = new TaskRowWidget(row.block);
    auto *layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *check = new QCheckBox;
    row.done = check;
    check->setChecked(todo.isDone);
    connect(check, &QCheckBox::toggled, this, [this, check] { toggleTodo(check); });
    layout->addWidget(check, 0, Qt::AlignVCenter);

    auto *text = new TaskField(todo.text);
    row.text = text;
    text->setMinimumWidth(300);
    text->setCursorPosition(0);
    text->setValidator(taskLimit(text, false));
    connect(text, &QLineEdit::returnPressed, this, [this, text] { editTodo(text); });
    // Every change is taken at once, as in the note: text typed and not yet confirmed
    // must not be lost when the display goes away.
    connect(text, &QLineEdit::textEdited, this, [this, text] { editTodo(text); });
    connect(text, &QLineEdit::editingFinished, this, [this, text] { controlTextDidEndEditing(text); });
    layout->addWidget(text, 1, Qt::AlignVCenter);

    auto *remove = new QPushButton(tr("Delete", "deletes a task"));
    row.remove = remove;
    remove->setSizePolicy(QSizePolicy::Fixed, remove->sizePolicy().verticalPolicy());
    remove->installEventFilter(this);
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeTodo(remove); });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    for (QWidget *control : {static_cast<QWidget *>(check), static_cast<QWidget *>(text), static_cast<QWidget *>(remove)})
        m_taskListKeys->watch(control);

    numberRow(row, index);
    static_cast<QVBoxLayout *>(row.block->layout())->addWidget(row.widget);
    return row;
}

void NotesTodoController::numberRow(const TaskRow &row, int index)
{
    TaskRowWidget *widget = row.widget.data();
    if (!widget)
        return;
    widget->setTag(index);
    // Run for every row after a deleted one: the names of each place are made once and
    // shared by whichever row comes to stand there.
    while (m_rowNames.size() <= index) {
        const qsizetype number = m_rowNames.size() + 1;
        m_rowNames.append({tr("Task %1 done", "a task's check box").arg(number), tr("Task %1").arg(number),
                           tr("Delete task %1").arg(number)});
    }
    const RowNames &names = m_rowNames.at(index);
    AccessibleName::set(row.done, names.done);
    AccessibleName::set(row.text, names.text);
    AccessibleName::set(row.remove, names.remove);
}

void NotesTodoController::dropRow(const TaskRow &row)
{
    TaskRowWidget *widget = row.widget.data();
    if (!widget)
        return;
    // A row may be going away from inside one of its own signals, and its field may still
    // have the focus: silence it first so that a late end of editing cannot reach a task
    // by a tag that no longer stands for it.
    for (QObject *control : {static_cast<QObject *>(row.done), static_cast<QObject *>(row.text),
                             static_cast<QObject *>(row.remove)})
        disconnect(control, nullptr, this, nullptr);
    widget->setTag(-1);
    row.block->layout()->removeWidget(widget);
    widget->hide();
    // The row waits, hidden, for the event loop to delete it: its button may be the one whose
    // click is being handled, and its field may still send a late end of editing. Meanwhile
    // nothing may take it for a task's row: its check box (which the rows are counted by)
    // goes at once, and the field and button lose their names. Taking the row out of the
    // window instead would walk the window's whole focus chain, every row's controls.
    delete row.done;
    row.text->setAccessibleName(QString());
    row.remove->setAccessibleName(QString());
    widget->deleteLater();
    if (row.block->layout()->isEmpty()) {
        m_todoRowsLayout->removeWidget(row.block);
        row.block->hide();
        row.block->deleteLater();
    }
}

void NotesTodoController::scrollToRow(const TaskRow &row)
{
    QScrollArea *scroll = m_todoScroll.data();
    QWidget *widget = row.widget.data();
    if (!scroll || !widget || !scroll->isVisible())
        return;
    // The list is sized to its rows now rather than at the next layout pass, so that the new
    // row has its place to scroll to.
    widget->show();
    row.block->show();
    row.block->layout()->activate();
    m_todoRowsLayout->activate();
    scroll->setWidgetResizable(true);
    scroll->ensureWidgetVisible(widget, 0, 0);
}

bool NotesTodoController::isSecondClickOfRemoval(const QPoint &where) const
{
    return m_removedTime >= 0 && m_clock() - m_removedTime < QApplication::doubleClickInterval()
           && (where - m_removedAt).manhattanLength() <= QApplication::startDragDistance();
}

// --- the actions ----------------------------------------------------------------------

void NotesTodoController::commitPendingRowEdits()
{
    // Rows change places only once every task has its row.
    buildRows(m_data.todos.size());
    // A row field whose editing has not ended yet (no Return, still focused) holds text the
    // user typed; take it into its task before the rows change places.
    // A row's place in the list is its tag.
    for (qsizetype i = 0; i < m_rows.size() && i < m_data.todos.size(); ++i) {
        const TaskRow &row = m_rows.at(i);
        if (row.widget && row.text->isModified()) {
            const QString text = row.text->text().trimmed();
            m_frameBytes += JournalSize::ofText(text) - JournalSize::ofText(m_data.todos.at(i).text);
            m_data.todos[i].text = text;
            row.text->setModified(false);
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
    if (m_todoRows) {
        m_rows.append(makeRow(int(m_data.todos.size() - 1)));
        scrollToRow(m_rows.constLast());
    }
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
    if (m_pressedRemove == sender) {
        m_removedTime = m_clock();
        m_removedAt = m_pressedAt;
    }
    m_pressedRemove = nullptr;
    const bool hadFocus = sender->hasFocus();
    commitPendingRowEdits();
    m_frameBytes -= JournalSize::ofTask(m_data.todos.at(tag).text);
    m_data.todos.removeAt(tag);
    if (tag < m_rows.size()) {
        // The focus stays in the list: on the "Delete" that takes the removed row's place (or
        // of the new last row), or in the entry field once the list is empty. It moves before
        // the row goes, or the list would scroll to wherever the focus went on its own.
        if (hadFocus) {
            const int next = tag + 1 < m_rows.size() ? tag + 1 : tag - 1;
            if (next >= 0 && m_rows.at(next).widget)
                m_rows.at(next).remove->setFocus(Qt::OtherFocusReason);
            else if (m_newTodoField)
                m_newTodoField->setFocus(Qt::OtherFocusReason);
        }
        dropRow(m_rows.takeAt(tag));
        for (qsizetype i = tag; i < m_rows.size(); ++i) {
            if (m_rows.at(i).widget)
                numberRow(m_rows.at(i), int(i));
        }
    }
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
