/*
 * Turns an Up or Down press on a watched control into a step of one row, then focuses whatever
 * sits at the same layout position in the row that m_rowAt answers.
 */
#include "ui/journal/tasklistkeys.h"

#include "ui/journal/taskrowwidget.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>

TaskListKeys::TaskListKeys(QScrollArea *scroll, RowAt rowAt)
    : QObject(scroll)
    , m_scroll(scroll)
    , m_rowAt(std::move(rowAt))
{
}

void TaskListKeys::watch(QWidget *control)
{
    control->installEventFilter(this);
}

bool TaskListKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
    // Arrows on the numeric keypad carry KeypadModifier, so it is masked out; with Shift, Ctrl or
    // Alt held the control still gets its key.
    if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    auto *control = static_cast<QWidget *>(watched);
    auto *row = qobject_cast<TaskRowWidget *>(control->parentWidget());
    if (!row || !row->layout() || row->tag() < 0)
        return QObject::eventFilter(watched, event);
    const int column = row->layout()->indexOf(control);
    // From the first row, Up asks for row -1; the null answer leaves item null, so no focus moves.
    QWidget *next = m_rowAt(row->tag() + step);
    QLayoutItem *item = next && next->layout() ? next->layout()->itemAt(column) : nullptr;
    if (item && item->widget()) {
        item->widget()->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(next, 0, 0);
    }
    return true; // at either end the focus stays where it is
}
