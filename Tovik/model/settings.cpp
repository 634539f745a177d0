#include "settings.h"

#include <algorithm>
#include <limits>

QList<Step> Settings::defaultSteps()
{
    return {{Move::Idle, 12}, {Move::Think, 6}, {Move::Happy, 6}, {Move::Idle, 12}};
}

void normalizeSettings(Settings &s, qint64 &stepIndex, const QList<Move> &availableMoves)
{
    s.sitAfter = std::max<qint64>(1, s.sitAfter);
    // Saturate: a sitAfter at the top of the range leaves no room above it.
    const qint64 sitPlusOne =
        s.sitAfter == std::numeric_limits<qint64>::max() ? s.sitAfter : s.sitAfter + 1;
    s.sleepAfter = std::max(sitPlusOne, s.sleepAfter);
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
    stepIndex = ((stepIndex % count) + count) % count;
}
