#pragma once

#include "ui/panels/rownumbering.h"

// A task row's controls are read as "Task 3 done", "Task 3", "Reminder for task 3" and
// "Delete task 3" after the place their row stands in now.
class TaskNumbering : public RowNumbering {
public:
    /// The name of `control`, a direct child of a task's row; empty for anything else.
    QString nameOf(const QObject *control) const override;
};
