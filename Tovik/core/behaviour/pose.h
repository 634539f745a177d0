#pragma once

#include "core/settings/move.h"

#include <QString>

#include <optional>

/// What the owl is doing now: one of the sequence's moves, sitting, sleeping, or no pose
/// yet (the next pose then starts from its first frame).
enum class Pose { None, Idle, Walk, Think, Coaching, Happy, Surprised, Sad, Sit, Sleep };

namespace Poses {

/// The pose that plays a move.
Pose fromMove(Move move);
/// The text key of a pose: the move's raw value, "sit", "sleep", or empty for no pose.
QString key(Pose pose);
/// The pose whose key equals the text exactly (the empty text is no pose), or none.
std::optional<Pose> fromKey(const QString &key);

} // namespace Poses
