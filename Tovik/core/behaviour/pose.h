#pragma once

#include "core/settings/move.h"

/// What the owl is doing now: one of the sequence's moves, sitting, sleeping, or no pose
/// yet (the next pose then starts from its first frame).
enum class Pose { None, Idle, Walk, Think, Coaching, Happy, Surprised, Sad, Sit, Sleep };

namespace Poses {

/// The pose that plays a move.
Pose fromMove(Move move);

} // namespace Poses
