/*
 * Translates a sequence move into its pose; sitting and sleeping come from no move.
 */
#include "core/behaviour/pose.h"

namespace Poses {

Pose fromMove(Move move)
{
    // Without a default label, compilers can warn about an unhandled Move.
    switch (move) {
    case Move::Idle:
        return Pose::Idle;
    case Move::Walk:
        return Pose::Walk;
    case Move::Think:
        return Pose::Think;
    case Move::Coaching:
        return Pose::Coaching;
    case Move::Happy:
        return Pose::Happy;
    case Move::Surprised:
        return Pose::Surprised;
    case Move::Sad:
        return Pose::Sad;
    }
    return Pose::None;
}

} // namespace Poses
