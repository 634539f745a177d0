#pragma once

#include "core/settings/move.h"

#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <limits>

// The range and default of every setting, and the units their read-outs carry: one table that
// the model, the settings form and the settings panel all read, so that they cannot disagree.
namespace SettingsLimits {

/// A whole-number setting: the lowest and highest value kept, and the value a new owl has.
struct Bounded {
    qint64 lowest;
    qint64 highest;
    qint64 fallback;

    /// `value` kept within [lowest, highest].
    constexpr qint64 clamped(qint64 value) const { return std::clamp(value, lowest, highest); }
};

/// Seconds of inactivity before the owl sits. The top is one below the 64-bit maximum, so that
/// sleepAfter always fits above it.
inline constexpr Bounded kSitAfter{1, std::numeric_limits<qint64>::max() - 1, 45};
/// Seconds of inactivity before the owl sleeps; always above sitAfter (lowestSleepAfter).
inline constexpr qint64 kDefaultSleepAfter = 180;
/// The owl's width in pixels.
inline constexpr Bounded kPetSize{150, 520, 280};
/// Seconds between the idle pose's frames.
inline constexpr Bounded kIdleFrameInterval{1, 30, 6};

/// The shortest a step lasts, in seconds.
inline constexpr qint64 kMinStepSeconds = 1;
/// The step a new row starts with, and the one an empty sequence gets: idle for 10 seconds.
inline constexpr Move kNewStepMove = Move::Idle;
inline constexpr qint64 kNewStepSeconds = 10;
/// The longest movement sequence a settings file may hold, and so the longest the settings
/// panel lets the user build. (A loop of at least eight minutes; the panel, at about a
/// millisecond per row, still opens within a second.)
inline constexpr qsizetype kMaxSteps = 500;

/// The lowest sleepAfter for a given sitAfter: one above it (the maximum itself at the top).
constexpr qint64 lowestSleepAfter(qint64 sitAfter)
{
    return sitAfter < std::numeric_limits<qint64>::max() ? sitAfter + 1 : sitAfter;
}

} // namespace SettingsLimits
