#pragma once

#include "move.h"

#include <QList>
#include <QtGlobal>

#include <limits>

/// One entry of the movement sequence: a pose held for whole seconds (ticks).
struct Step {
    Move move = Move::Idle;
    qint64 seconds = 0;
};

/// Everything the user can tune about the owl; constructed with the defaults.
struct Settings {
    qint64 sitAfter = 45;
    qint64 sleepAfter = 180;
    qint64 petSize = 280;
    qint64 idleFrameInterval = 6;
    QList<Step> steps = defaultSteps();

    /// The four-step sequence a new owl plays.
    static QList<Step> defaultSteps();
};

inline constexpr qint64 kMinPetSize = 150;
/// The highest sitAfter: one below the top of the range, so that sleepAfter fits above it.
inline constexpr qint64 kMaxSitAfter = std::numeric_limits<qint64>::max() - 1;
inline constexpr qint64 kMaxPetSize = 520;

/// Repairs the settings so that every invariant the behaviour relies on holds.
/// `availableMoves` are the moves that have art; `stepIndex` is kept a valid index.
void normalizeSettings(Settings &settings, qint64 &stepIndex, const QList<Move> &availableMoves);
