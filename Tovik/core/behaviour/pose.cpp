#include "core/behaviour/pose.h"

namespace Poses {

Pose fromMove(Move move)
{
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

QString key(Pose pose)
{
    switch (pose) {
    case Pose::None:
        return {};
    case Pose::Sit:
        return QStringLiteral("sit");
    case Pose::Sleep:
        return QStringLiteral("sleep");
    case Pose::Idle:
        return Moves::rawValue(Move::Idle);
    case Pose::Walk:
        return Moves::rawValue(Move::Walk);
    case Pose::Think:
        return Moves::rawValue(Move::Think);
    case Pose::Coaching:
        return Moves::rawValue(Move::Coaching);
    case Pose::Happy:
        return Moves::rawValue(Move::Happy);
    case Pose::Surprised:
        return Moves::rawValue(Move::Surprised);
    case Pose::Sad:
        return Moves::rawValue(Move::Sad);
    }
    return {};
}

std::optional<Pose> fromKey(const QString &key)
{
    if (key.isEmpty())
        return Pose::None;
    if (key == QLatin1String("sit"))
        return Pose::Sit;
    if (key == QLatin1String("sleep"))
        return Pose::Sleep;
    if (const std::optional<Move> move = Moves::fromRawValue(key))
        return fromMove(*move);
    return std::nullopt;
}

} // namespace Poses
