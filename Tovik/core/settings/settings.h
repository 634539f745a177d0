#pragma once

#include "core/settings/move.h"
#include "core/settings/settingslimits.h"

#include <QList>
#include <QtGlobal>

/// One entry of the movement sequence: a pose held for whole seconds (ticks).
struct Step {
    Move move = Move::Idle;
    qint64 seconds = 0;
};

/// Everything the user can tune about the owl; constructed with the defaults.
struct Settings {
    qint64 sitAfter = SettingsLimits::kSitAfter.fallback;
    qint64 sleepAfter = SettingsLimits::kDefaultSleepAfter;
    qint64 petSize = SettingsLimits::kPetSize.fallback;
    qint64 idleFrameInterval = SettingsLimits::kIdleFrameInterval.fallback;
    QList<Step> steps = defaultSteps();

    /// The four-step sequence a new owl plays.
    static QList<Step> defaultSteps();
};

/// Repairs the settings so that every invariant the behaviour relies on holds.
/// `availableMoves` are the moves that have art; `stepIndex` is kept a valid index.
void normalizeSettings(Settings &settings, qint64 &stepIndex, const QList<Move> &availableMoves);
