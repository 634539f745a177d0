#pragma once

#include "core/journal/todoitem.h"

#include <QList>
#include <QString>

// The journal: one free-text note and the tasks in display order.
struct NotesTodoData {
    /// The empty journal: no note, no tasks.
    NotesTodoData() = default;
    /// A journal with the given note and tasks.
    explicit NotesTodoData(const QString &noteText, const QList<TodoItem> &tasks = {});

    /// Appends an open task with `text` and an id no other task of the journal has.
    void appendTask(const QString &text);

    friend bool operator==(const NotesTodoData &, const NotesTodoData &) = default;

    QString note;
    QList<TodoItem> todos;
};
