#include "core/journal/notestododata.h"

NotesTodoData::NotesTodoData(const QString &noteText, const QList<TodoItem> &tasks)
    : note(noteText)
    , todos(tasks)
{
}
