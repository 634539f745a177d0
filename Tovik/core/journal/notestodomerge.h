#pragma once

#include "core/journal/notestododata.h"

#include <optional>

// Joins two journals that both grew from one earlier journal, as when two owls sharing a
// home (or a sync tool) changed the file while this one had changes of its own.
namespace NotesTodoMerge {

/// The journal holding both `ours` and `theirs` changes since `base`, or none when they
/// overlap. The note is one thing: changed on both sides to different texts, it overlaps. A
/// task is one thing by its id: changed on both sides differently, or deleted on one side
/// and changed on the other, it overlaps. Tasks added on either side are kept, after the task
/// they followed where it is still there; tasks deleted on either side go. Lists with two
/// tasks of one id are not joined.
std::optional<NotesTodoData> merge(const NotesTodoData &base, const NotesTodoData &ours, const NotesTodoData &theirs);

} // namespace NotesTodoMerge
