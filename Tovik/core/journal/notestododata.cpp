/*
 * Builds journals and appends tasks under unused ids, since merging refuses duplicates.
 */
#include "core/journal/notestododata.h"

#include <algorithm>

NotesTodoData::NotesTodoData(const QString &noteText, const QList<TodoItem> &tasks)
    : note(noteText)
    , todos(tasks)
{
}

void NotesTodoData::appendTask(const QString &text)
{
    TodoItem task(text);
    const auto taken = [this](const QUuid &id) {
        return std::any_of(todos.cbegin(), todos.cend(), [&](const TodoItem &t) { return t.id == id; });
    };
    // Each replacement is checked too, before the append, so the task never matches itself.
    while (taken(task.id))
        task.id = QUuid::createUuid();
    todos.append(task);
}
