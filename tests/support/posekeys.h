#pragma once

#include "core/behaviour/pose.h"
#include "core/settings/move.h"

#include <QString>

#include <optional>

// The tests' short names of the poses, as their tables write them: a move's raw value, "sit",
// "sleep", or empty for no pose.
/// The name of `pose` in the tests' tables.
inline QString poseKey(Pose pose)
{
    switch (pose) {
    case Pose::None:
        return {};
    case Pose::Sit:
        return QStringLiteral("sit");
    case Pose::Sleep:
        return QStringLiteral("sleep");
    default:
        break;
    }
    for (Move move : Moves::allCases()) {
        if (Poses::fromMove(move) == pose)
            return Moves::rawValue(move);
    }
    return QStringLiteral("?");
}

/// The pose named `key` in a table, or none when the name is unknown.
inline std::optional<Pose> poseFromKey(const QString &key)
{
    if (key.isEmpty())
        return Pose::None;
    if (key == QLatin1String("sit"))
        return Pose::Sit;
    if (key == QLatin1String("sleep"))
        return Pose::Sleep;
    if (const std::optional<Move> move = Moves::fromRawValue(key))
        return Poses::fromMove(*move);
    return std::nullopt;
}
