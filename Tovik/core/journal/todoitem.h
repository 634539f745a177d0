#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

// One task of the journal's to-do list.
struct TodoItem {
    /// A new, not yet done task with a fresh random id.
    explicit TodoItem(const QString &taskText)
        : id(QUuid::createUuid())
        , text(taskText)
    {
    }
    /// A task with a known id, as read from the file.
    TodoItem(const QUuid &taskId, const QString &taskText, bool done = false)
        : id(taskId)
        , text(taskText)
        , isDone(done)
    {
    }

    friend bool operator==(const TodoItem &, const TodoItem &) = default;

    QUuid id;    ///< set once when the task is created, kept through every save and load
    QString text;
    bool isDone = false;
    QDateTime remindAt; ///< when to be reminded of the task, with its UTC offset; invalid for never
};
