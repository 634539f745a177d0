/*
 * Works out a control's name on request from its parent row's current tag, so no name has to be
 * rewritten when rows move up.
 */
#include "ui/journal/tasknumbering.h"

#include "ui/journal/reminderbell.h"
#include "ui/journal/taskfield.h"
#include "ui/journal/tasklist.h"
#include "ui/journal/taskrowwidget.h"

#include <QCheckBox>
#include <QPushButton>

QString TaskNumbering::nameOf(const QObject *control) const
{
    // A null control gives a null row, so the test below returns before it touches control.
    const auto *row = qobject_cast<const TaskRowWidget *>(control ? control->parent() : nullptr);
    if (!row || !control->isWidgetType())
        return {};
    // Tags count from 0, so tag 2 reads as 3; tag -1 becomes 0, which the last line answers with
    // an empty string.
    const int number = row->tag() + 1;
    QString name;
    if (qobject_cast<const QCheckBox *>(control))
        name = TaskList::tr("Task %1 done", "a task's check box").arg(number);
    else if (qobject_cast<const TaskField *>(control))
        name = TaskList::tr("Task %1").arg(number);
    else if (qobject_cast<const ReminderBell *>(control))
        name = TaskList::tr("Reminder for task %1").arg(number);
    else if (qobject_cast<const QPushButton *>(control))
        name = TaskList::tr("Delete task %1").arg(number);
    else
        return {};
    // A row on its way out stands for no task.
    return number > 0 ? name : QStringLiteral("");
}
