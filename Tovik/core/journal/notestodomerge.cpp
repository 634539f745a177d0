#include "core/journal/notestodomerge.h"

#include <QHash>
#include <QSet>

namespace {

using Tasks = QList<TodoItem>;

// The tasks by id; none when an id comes twice.
std::optional<QHash<QUuid, const TodoItem *>> byId(const Tasks &tasks)
{
    QHash<QUuid, const TodoItem *> index;
    index.reserve(tasks.size());
    for (const TodoItem &task : tasks) {
        if (index.contains(task.id))
            return std::nullopt;
        index.insert(task.id, &task);
    }
    return index;
}

QList<QUuid> idsOf(const Tasks &tasks)
{
    QList<QUuid> ids;
    ids.reserve(tasks.size());
    for (const TodoItem &task : tasks)
        ids.append(task.id);
    return ids;
}

// One value changed on either side: the side that changed it wins; both changed it alike,
// that; differently, none.
template <typename T> std::optional<T> mergeValue(const T &base, const T &ours, const T &theirs)
{
    if (ours == base)
        return theirs;
    if (theirs == base || theirs == ours)
        return ours;
    return std::nullopt;
}

} // namespace

namespace NotesTodoMerge {

std::optional<NotesTodoData> merge(const NotesTodoData &base, const NotesTodoData &ours, const NotesTodoData &theirs)
{
    NotesTodoData merged;
    const std::optional<QString> note = mergeValue(base.note, ours.note, theirs.note);
    if (!note)
        return std::nullopt;
    merged.note = *note;

    const auto b = byId(base.todos);
    const auto o = byId(ours.todos);
    const auto t = byId(theirs.todos);
    if (!b || !o || !t)
        return std::nullopt;

    // What becomes of every task either side still has; ids missing here are gone.
    QHash<QUuid, TodoItem> kept;
    const auto decide = [&](const QUuid &id) -> bool {
        if (kept.contains(id))
            return true;
        const TodoItem *inBase = b->value(id);
        const TodoItem *inOurs = o->value(id);
        const TodoItem *inTheirs = t->value(id);
        if (inOurs && inTheirs) {
            // Both have it: changed on both sides (or added on both) it must agree.
            std::optional<TodoItem> task = inBase ? mergeValue(*inBase, *inOurs, *inTheirs)
                                                  : (*inOurs == *inTheirs ? std::optional(*inOurs) : std::nullopt);
            if (!task)
                return false;
            kept.insert(id, *task);
            return true;
        }
        const TodoItem *remaining = inOurs ? inOurs : inTheirs;
        if (!inBase) {
            kept.insert(id, *remaining); // added on one side
            return true;
        }
        // Deleted on one side: the other must have left it as it was.
        return *remaining == *inBase;
    };
    for (const TodoItem &task : ours.todos) {
        if (!decide(task.id))
            return std::nullopt;
    }
    for (const TodoItem &task : theirs.todos) {
        if (!decide(task.id))
            return std::nullopt;
    }

    // The order: the side that left the list's order alone takes the other's; otherwise ours,
    // with the tasks they added after the task they follow in their list.
    const QList<QUuid> order = idsOf(base.todos);
    const bool oursKeptOrder = idsOf(ours.todos) == order;
    const Tasks &first = oursKeptOrder ? theirs.todos : ours.todos;
    const Tasks &second = oursKeptOrder ? ours.todos : theirs.todos;
    QList<QUuid> ids;
    QSet<QUuid> placed;
    for (const TodoItem &task : first) {
        if (kept.contains(task.id)) {
            ids.append(task.id);
            placed.insert(task.id);
        }
    }
    QUuid before;
    for (const TodoItem &task : second) {
        if (kept.contains(task.id) && !placed.contains(task.id)) {
            const qsizetype at = before.isNull() ? 0 : ids.indexOf(before) + 1;
            ids.insert(at, task.id);
            placed.insert(task.id);
        }
        if (placed.contains(task.id))
            before = task.id;
    }
    merged.todos.reserve(ids.size());
    for (const QUuid &id : std::as_const(ids))
        merged.todos.append(*kept.constFind(id));
    return merged;
}

} // namespace NotesTodoMerge
