#include "ui/journal/tasklist.h"

#include "core/reminders/reminderchoices.h"
#include "ui/journal/reminderbell.h"
#include "ui/journal/reminderchooser.h"
#include "ui/journal/removalclickguard.h"
#include "ui/journal/taskfield.h"
#include "ui/journal/tasklistkeys.h"
#include "ui/journal/tasknumbering.h"
#include "ui/journal/taskrowwidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The least height of the list, which scrolls: a few lines.
constexpr int kLeastHeight = 96;

} // namespace

TaskList::TaskList(const QList<TodoItem> &tasks, QWidget *parent)
    : QScrollArea(parent)
    , m_tasks(tasks)
{
    static const TaskNumbering numbering;
    m_removals = new RemovalClickGuard(this);
    m_wallClock = [] { return QDateTime::currentDateTime(); };
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows are as wide as the visible area; only a panel shrunk below their least width
    // scrolls them sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setMinimumHeight(kLeastHeight); // as the note editor
    // Not a stop of its own between "Add" and the first task: it has nothing to say and
    // draws no focus. Its rows take Up and Down.
    setFocusPolicy(Qt::NoFocus);
    auto *rows = new QWidget;
    rows->setAutoFillBackground(false);
    // No style sheet here: under one, every control of every row gets a style of its own
    // (about 30 KiB a row). A task's field draws itself without border or background.
    m_rowsView = rows;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    m_rowsLayout->setAlignment(Qt::AlignTop);
    setWidget(rows);
    m_keys = new TaskListKeys(this, [this](int index) -> QWidget * {
        if (index < 0 || index >= m_tasks.size())
            return nullptr;
        while (index >= m_rows.size() && !hasAllRows())
            buildNextBlock();
        return index < m_rows.size() ? m_rows.at(index).widget.data() : nullptr;
    });
}

void TaskList::rebuild()
{
    for (const Row &row : std::as_const(m_rows))
        dropRow(row);
    m_rows.clear();
    m_rows.reserve(m_tasks.size());
    // A screenful now; a long list goes on a block at a time after the panel shows.
    buildRows(kFirstRows);
    if (!hasAllRows())
        QTimer::singleShot(0, this, &TaskList::buildNextBlock);
}

void TaskList::buildAll()
{
    buildRows(m_tasks.size());
}

void TaskList::buildRows(qsizetype count)
{
    const qsizetype end = std::min(m_tasks.size(), m_rows.size() + count);
    while (m_rows.size() < end)
        m_rows.append(makeRow(int(m_rows.size())));
}

void TaskList::buildNextBlock()
{
    if (hasAllRows())
        return;
    buildRows(kBlockRows);
    if (!hasAllRows())
        QTimer::singleShot(0, this, &TaskList::buildNextBlock);
}

void TaskList::appendRow()
{
    m_rows.append(makeRow(int(m_tasks.size() - 1)));
    scrollToRow(m_rows.constLast());
}

TaskList::Row TaskList::makeRow(int index)
{
    // Rows are only ever added at the end: into the last block while it has room.
    Row row;
    QWidget *last = m_rows.isEmpty() ? nullptr : m_rows.constLast().block;
    if (last && last->layout()->count() < kBlockRows) {
        row.block = last;
    } else {
        row.block = new QWidget;
        auto *blockLayout = new QVBoxLayout(row.block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(m_rowsLayout->spacing());
        blockLayout->setAlignment(Qt::AlignTop);
        m_rowsLayout->addWidget(row.block);
    }
    const TodoItem &todo = m_tasks.at(index);
    row.widget = new TaskRowWidget(row.block);
    // Its place first: the controls are read by it from the moment they exist.
    row.widget->setTag(index);
    auto *layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *check = new QCheckBox(row.widget);
    row.done = check;
    check->setChecked(todo.isDone);
    connect(check, &QCheckBox::toggled, this, [this, check] { Q_EMIT toggled(check); });
    layout->addWidget(check, 0, Qt::AlignVCenter);

    auto *text = new TaskField(todo.text, row.widget);
    row.text = text;
    // Room beside it for the bell with its longest label ("Sat 21 Dec 09:00") and Delete
    // within the panel's width; the field takes whatever is left.
    text->setMinimumWidth(180);
    text->setCursorPosition(0);
    if (m_fieldSetup)
        m_fieldSetup(text);
    connect(text, &QLineEdit::returnPressed, this, [this, text] { Q_EMIT edited(text); });
    // Every change is taken at once, as in the note: text typed and not yet confirmed
    // must not be lost when the display goes away.
    connect(text, &QLineEdit::textEdited, this, [this, text] { Q_EMIT edited(text); });
    connect(text, &QLineEdit::editingFinished, this, [this, text] { Q_EMIT editingEnded(text); });
    layout->addWidget(text, 1, Qt::AlignVCenter);

    auto *bell = new ReminderBell(row.widget);
    row.bell = bell;
    connect(bell, &ReminderBell::clicked, this, [this, bell] { openChooser(bell); });
    layout->addWidget(bell, 0, Qt::AlignVCenter);
    showReminder(row, todo);

    auto *remove = new QPushButton(tr("Delete", "deletes a task"), row.widget);
    row.remove = remove;
    remove->setSizePolicy(QSizePolicy::Fixed, remove->sizePolicy().verticalPolicy());
    m_removals->watch(remove);
    connect(remove, &QPushButton::clicked, this, [this, remove] { Q_EMIT removeClicked(remove); });
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    for (QWidget *control : {static_cast<QWidget *>(check), static_cast<QWidget *>(text), static_cast<QWidget *>(bell),
                             static_cast<QWidget *>(remove)})
        m_keys->watch(control);

    static_cast<QVBoxLayout *>(row.block->layout())->addWidget(row.widget);
    return row;
}

void TaskList::refreshRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const Row &row = m_rows.at(index);
    // Set quietly: the row tells of the user's changes only.
    const QSignalBlocker quiet(row.done);
    row.done->setChecked(m_tasks.at(index).isDone);
    showReminder(row, m_tasks.at(index));
}

void TaskList::refreshReminderLabels()
{
    for (qsizetype i = 0; i < m_rows.size() && i < m_tasks.size(); ++i) {
        if (m_rows.at(i).widget)
            showReminder(m_rows.at(i), m_tasks.at(i));
    }
}

void TaskList::setWallClock(std::function<QDateTime()> clock)
{
    m_wallClock = std::move(clock);
    refreshReminderLabels();
}

void TaskList::showReminder(const Row &row, const TodoItem &task) const
{
    row.bell->showReminder(task.remindAt.isValid() ? ReminderChoices::label(task.remindAt, m_wallClock(), QLocale())
                                                   : QString());
}

void TaskList::openChooser(ReminderBell *bell)
{
    const int index = bell->parent() ? TaskRowWidget::tagOf(bell) : -1;
    if (index < 0 || index >= m_tasks.size())
        return;
    if (!m_chooser) {
        m_chooser = new ReminderChooser([this] { return m_wallClock(); }, this);
        connect(m_chooser, &ReminderChooser::chosen, this, [this](const QDateTime &at) {
            // The row it was opened for, wherever it stands now.
            const int row = TaskRowWidget::tagOf(m_chooserBell.data());
            if (row >= 0 && row < m_tasks.size())
                Q_EMIT reminderChosen(row, at);
        });
    }
    m_chooserBell = bell;
    m_chooser->open(bell, m_tasks.at(index).remindAt, tr("Reminder for task %1").arg(index + 1));
}

void TaskList::removeRow(int index, bool hadFocus, QWidget *empty)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // The rows after it take their new places first, so that the Delete the focus moves to
    // is read by its new name.
    const Row gone = m_rows.takeAt(index);
    if (TaskRowWidget *widget = gone.widget.data())
        widget->setTag(-1);
    // An int per row: the names follow the tags when a screen reader asks (see RowNumbering).
    for (qsizetype i = index; i < m_rows.size(); ++i) {
        if (TaskRowWidget *widget = m_rows.at(i).widget.data())
            widget->setTag(int(i));
    }
    // The focus stays in the list: on the "Delete" that takes the removed row's place (or
    // of the new last row), or in `empty` once the list is empty. It moves before the row
    // goes, or the list would scroll to wherever the focus went on its own.
    if (hadFocus) {
        const int next = index < m_rows.size() ? index : index - 1;
        if (next >= 0 && m_rows.at(next).widget)
            m_rows.at(next).remove->setFocus(Qt::OtherFocusReason);
        else if (empty)
            empty->setFocus(Qt::OtherFocusReason);
    }
    dropRow(gone);
}

void TaskList::dropRow(const Row &row)
{
    TaskRowWidget *widget = row.widget.data();
    if (!widget)
        return;
    // A row may be going away from inside one of its own signals, and its field may still
    // have the focus: silence it first so that a late end of editing cannot reach a task
    // by a tag that no longer stands for it.
    for (QObject *control : {static_cast<QObject *>(row.done), static_cast<QObject *>(row.text),
                             static_cast<QObject *>(row.bell), static_cast<QObject *>(row.remove)})
        disconnect(control, nullptr, this, nullptr);
    widget->setTag(-1);
    row.block->layout()->removeWidget(widget);
    widget->hide();
    // The row waits, hidden, for the event loop to delete it: its button may be the one whose
    // click is being handled, and its field may still send a late end of editing. Meanwhile
    // nothing may take it for a task's row: its check box (which the rows are counted by)
    // goes at once, and the field and button, standing at no place, are read with no name.
    // Taking the row out of the window instead would walk the window's whole focus chain.
    delete row.done;
    widget->deleteLater();
    if (row.block->layout()->isEmpty()) {
        m_rowsLayout->removeWidget(row.block);
        row.block->hide();
        row.block->deleteLater();
    }
}

void TaskList::scrollToRow(const Row &row)
{
    QWidget *widget = row.widget.data();
    if (!widget || !isVisible())
        return;
    // The list is sized to its rows now rather than at the next layout pass, so that the new
    // row has its place to scroll to.
    widget->show();
    row.block->show();
    row.block->layout()->activate();
    m_rowsLayout->activate();
    setWidgetResizable(true);
    ensureWidgetVisible(widget, 0, 0);
}

QLineEdit *TaskList::fieldAt(int index) const
{
    return index >= 0 && index < m_rows.size() && m_rows.at(index).widget ? m_rows.at(index).text : nullptr;
}

bool TaskList::holdsUnsavedEdits() const
{
    for (const Row &row : m_rows) {
        if (row.widget && row.text->isModified())
            return true;
    }
    return false;
}

void TaskList::setClock(std::function<qint64()> clock)
{
    m_removals->setClock(std::move(clock));
}

void TaskList::removed(QPushButton *remove)
{
    m_removals->removed(remove);
}
