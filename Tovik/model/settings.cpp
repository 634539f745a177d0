/*
 * Supplies the default sequence and repairs settings in place, each limit after those it depends
 * on.
 */
#include "settings.h"

#include <algorithm>

QList<Step> Settings::defaultSteps()
{
    return {{Move::Idle, 12}, {Move::Think, 6}, {Move::Happy, 6}, {Move::Idle, 12}};
}

void normalizeSettings(Settings &s, qint64 &stepIndex, const QList<Move> &availableMoves)
{
    s.sitAfter = std::clamp<qint64>(s.sitAfter, 1, kMaxSitAfter);
    // The ceiling on sitAfter keeps this + 1 from overflowing. With 45 and 30, sleepAfter becomes
    // 46.
    s.sleepAfter = std::max(s.sitAfter + 1, s.sleepAfter);
    s.petSize = std::clamp(s.petSize, kMinPetSize, kMaxPetSize);
    s.idleFrameInterval = std::clamp<qint64>(s.idleFrameInterval, 1, 30);

    if (!availableMoves.isEmpty()) {
        const Move first = availableMoves.first();
        for (Step &step : s.steps) {
            if (!availableMoves.contains(step.move))
                step.move = first;
        }
    }
    if (s.steps.isEmpty())
        s.steps.append(Step{Move::Idle, 10});
    for (Step &step : s.steps)
        step.seconds = std::max<qint64>(1, step.seconds);

    const qint64 count = s.steps.size();
    // % keeps the dividend's sign: with 4 steps, -1 stays -1, then becomes 3.
    stepIndex = ((stepIndex % count) + count) % count;
}
