/*
 * Supplies the starting sequence and brings a settings record, together with its step index, back
 * into range.
 */
#include "core/settings/settings.h"

#include <algorithm>

QList<Step> Settings::defaultSteps()
{
    return {{Move::Idle, 12}, {Move::Think, 6}, {Move::Happy, 6}, {Move::Idle, 12}};
}

void normalizeSettings(Settings &s, qint64 &stepIndex, const QList<Move> &availableMoves)
{
    s.sitAfter = SettingsLimits::kSitAfter.clamped(s.sitAfter);
    // This needs the sitAfter clamped just above: with sitAfter 200, a sleepAfter of 180 becomes
    // 201.
    s.sleepAfter = std::max(SettingsLimits::lowestSleepAfter(s.sitAfter), s.sleepAfter);
    s.petSize = SettingsLimits::kPetSize.clamped(s.petSize);
    s.idleFrameInterval = SettingsLimits::kIdleFrameInterval.clamped(s.idleFrameInterval);

    if (!availableMoves.isEmpty()) {
        const Move first = availableMoves.first();
        for (Step &step : s.steps) {
            if (!availableMoves.contains(step.move))
                step.move = first;
        }
    }
    // An empty sequence must be filled before the index is wrapped, since a count of zero would
    // divide by zero below.
    if (s.steps.isEmpty())
        s.steps.append(Step{SettingsLimits::kNewStepMove, SettingsLimits::kNewStepSeconds});
    for (Step &step : s.steps)
        step.seconds = std::max(SettingsLimits::kMinStepSeconds, step.seconds);

    const qint64 count = s.steps.size();
    // The remainder of a negative number is negative in C++, hence the added count: with four
    // steps, -1 becomes 3 and 5 becomes 1.
    stepIndex = ((stepIndex % count) + count) % count;
}
