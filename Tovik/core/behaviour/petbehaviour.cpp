/*
 * Decides second by second which pose and picture the owl shows, and hands each decision back as
 * an Update instead of acting on it. tick() advances the counters and picks sleep, sitting or the
 * current step; its choice, like those of wake(), showMove() and the rest actions, goes through
 * setPose(), which resolves the art and the frame. While the owl sits, blinkFired() supplies the
 * pictures instead. Pose::None makes the next setPose() count as a change, which restarts the
 * frames.
 */
#include "core/behaviour/petbehaviour.h"

#include <limits>
#include <utility>

namespace {

// One more second, held at the top of the range: a count that starts from a threshold
// (Sit and Sleep start from sitAfter and sleepAfter) must never wrap round.
void countSecond(qint64 &counter)
{
    if (counter < std::numeric_limits<qint64>::max())
        ++counter;
}

// The blink shows these two directly: a missing one falls back when it is displayed.
QString eyesFrame(bool closed)
{
    return closed ? QStringLiteral("sitting-1.webp") : QStringLiteral("sitting.webp");
}

} // namespace

PetBehaviour::PetBehaviour(AvailableFrames available)
    : m_available(std::move(available))
{
    Q_ASSERT(m_available);
}

const QStringList &PetBehaviour::fallbackFrames()
{
    static const QStringList frames{
        QStringLiteral("idle.webp"),        QStringLiteral("idle-happy3.png"),
        QStringLiteral("idle-playful1.png"), QStringLiteral("idle-relaxed.png"),
        QStringLiteral("thinking.webp"),    QStringLiteral("sitting.webp"),
        QStringLiteral("sleeping.webp"),    QStringLiteral("idle_surprised04.png"),
    };
    return frames;
}

const QStringList &PetBehaviour::sleepFrames()
{
    // The middle frame is listed twice so that cycling runs there and back: 0, 1, 2, 1, then 0
    // again.
    static const QStringList frames{QStringLiteral("sleeping.webp"), QStringLiteral("sleeping-1.webp"),
                                    QStringLiteral("sleeping-2.webp"), QStringLiteral("sleeping-1.webp")};
    return frames;
}

const QStringList &PetBehaviour::sitFrames()
{
    static const QStringList frames{QStringLiteral("sitting.webp"), QStringLiteral("sitting-1.webp")};
    return frames;
}

PetBehaviour::Update PetBehaviour::tick(const Settings &settings)
{
    if (m_pose == Pose::Sleep) {
        countSecond(m_sleepSeconds);
        // Counted before the test, so a sleep begun at 0 ends on its 1800th tick. wake() clears
        // the inactivity too, or the next tick would put the owl back to sleep.
        if (m_sleepSeconds >= kWakeAfterSleepSeconds)
            return wake();
        return setPose(Pose::Sleep, sleepFrames());
    }
    m_sleepSeconds = 0;
    countSecond(m_inactivitySeconds);
    // Sleep is tested first: with sitAfter 60 and sleepAfter 300, second 300 meets both conditions
    // and must give sleep.
    if (m_inactivitySeconds >= settings.sleepAfter)
        return setPose(Pose::Sleep, sleepFrames());
    if (m_inactivitySeconds >= settings.sitAfter)
        return setPose(Pose::Sit, sitFrames());
    if (settings.steps.isEmpty())
        return {};
    // at() does not wrap the index: whoever shortens the steps must bring m_stepIndex back into
    // range before the next tick.
    const Step step = settings.steps.at(m_stepIndex);
    Update update;
    // An idle step changes its picture only every idleFrameInterval seconds: with 3, at seconds 0,
    // 3 and 6. In between, the empty Update leaves picture and blink alone. An interval of 0 would
    // divide by zero.
    if (step.move != Move::Idle || m_secondsInStep % settings.idleFrameInterval == 0)
        update = setPose(Poses::fromMove(step.move), Moves::frames(step.move));
    countSecond(m_secondsInStep);
    if (m_secondsInStep < step.seconds)
        return update;
    m_secondsInStep = 0;
    m_stepIndex = (m_stepIndex + 1) % settings.steps.size();
    // A following step with the same move, or a sequence of one step, thus still begins at its
    // first frame.
    m_pose = Pose::None;
    return update;
}

PetBehaviour::Update PetBehaviour::wake()
{
    m_inactivitySeconds = 0;
    m_sleepSeconds = 0;
    m_secondsInStep = 0;
    m_stepIndex = 0;
    m_frameIndex = 0;
    m_pose = Pose::None;
    return setPose(Pose::Idle, Moves::frames(Move::Idle));
}

PetBehaviour::Update PetBehaviour::setPose(Pose pose, const QStringList &frames)
{
    Update update;
    update.poseApplied = true;
    const QStringList available = m_available(frames);
    if (available.isEmpty()) {
        // The pose still becomes current, so the thresholds and the rest actions hold.
        const QStringList fallback = m_available(fallbackFrames());
        if (!fallback.isEmpty())
            update.frame = fallback.first();
        if (pose != Pose::Sit)
            update.blink = Blink::Stop;
        m_pose = pose;
        m_frameIndex = 0;
        return update;
    }
    const bool changed = m_pose != pose;
    if (changed) {
        m_frameIndex = 0;
        m_pose = pose;
    }
    if (pose == Pose::Sit) {
        // The sitting owl's frames come from the blink; sitting on does not restart it.
        if (!changed)
            return update;
        // Copied field by field because startBlinking() answers poseApplied false, while here a
        // pose was applied.
        const Update blinking = startBlinking();
        update.frame = blinking.frame;
        update.blink = blinking.blink;
        update.blinkDelayMs = blinking.blinkDelayMs;
        return update;
    }
    update.blink = Blink::Stop;
    const qint64 count = available.size();
    // The index is reduced by the present count, as the available art may have shrunk since the
    // last call.
    update.frame = available.at(m_frameIndex % count);
    m_frameIndex = (m_frameIndex + 1) % count;
    return update;
}

PetBehaviour::Update PetBehaviour::startBlinking()
{
    m_eyesClosed = false;
    return Update{eyesFrame(false), false, Blink::Schedule, kEyesOpenMs};
}

PetBehaviour::Update PetBehaviour::blinkFired()
{
    if (m_pose != Pose::Sit)
        return {}; // a late blink after the pose changed ends the chain
    m_eyesClosed = !m_eyesClosed;
    return Update{eyesFrame(m_eyesClosed), false, Blink::Schedule, m_eyesClosed ? kEyesClosedMs : kEyesOpenMs};
}

std::optional<PetBehaviour::Update> PetBehaviour::wakeIfResting()
{
    if (m_pose != Pose::Sit && m_pose != Pose::Sleep)
        return std::nullopt;
    return wake();
}

void PetBehaviour::interactedWith()
{
    m_inactivitySeconds = 0;
    // At 0 the next tick applies a pose even in an idle step, whatever its interval.
    m_secondsInStep = 0;
    m_pose = Pose::None;
}

std::optional<PetBehaviour::Update> PetBehaviour::sitDown(const Settings &settings)
{
    return restNow(Pose::Sit, sitFrames(), settings.sitAfter);
}

std::optional<PetBehaviour::Update> PetBehaviour::fallAsleep(const Settings &settings)
{
    return restNow(Pose::Sleep, sleepFrames(), settings.sleepAfter);
}

std::optional<PetBehaviour::Update> PetBehaviour::restNow(Pose pose, const QStringList &frames, qint64 inactivity)
{
    if (m_pose == pose)
        return std::nullopt;
    // As if left alone this long: the tick carries on from here.
    m_inactivitySeconds = inactivity;
    // A sleep begun here lasts its full length, whatever an earlier one had counted.
    m_sleepSeconds = 0;
    m_pose = Pose::None;
    return setPose(pose, frames);
}

PetBehaviour::Update PetBehaviour::showMove(Move move)
{
    interactedWith();
    return setPose(Poses::fromMove(move), Moves::frames(move));
}

void PetBehaviour::restartSequence()
{
    // Inactivity is kept, so an owl already past a rest threshold rests again on the next tick.
    m_stepIndex = 0;
    m_secondsInStep = 0;
    m_pose = Pose::None;
}
