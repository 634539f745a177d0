#pragma once

#include "core/settings/settings.h"
#include "core/behaviour/pose.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// The owl's behaviour without a window: the counters, the pose and its frame, and the
// decisions of the tick, waking, resting and blinking. Each decision answers what the
// window is to show; the caller shows it and runs the blink timer.
class PetBehaviour {
public:
    /// Answers which of the given art names exist, in order (duplicates kept).
    using AvailableFrames = std::function<QStringList(const QStringList &names)>;

    /// What the blink timer is to do.
    enum class Blink {
        Keep, ///< leave it as it is
        Stop, ///< stop it
        Schedule, ///< (re)start it for blinkDelayMs
    };

    /// What one decision asks of the window.
    struct Update {
        /// The art to display (falling back when it cannot be loaded); empty: the picture stays.
        QString frame;
        /// A pose was applied: whether the owl sits or sleeps may have changed.
        bool poseApplied = false;
        Blink blink = Blink::Keep;
        /// With Blink::Schedule: milliseconds until the next blink step.
        int blinkDelayMs = 0;
    };

    /// A behaviour at the start: no pose, every count 0; `available` tells which art exists.
    explicit PetBehaviour(AvailableFrames available);

    /// One second of behaviour: sleep on, fall asleep, sit, or play the current step.
    /// The settings must hold the invariants normalisation gives them.
    Update tick(const Settings &settings);
    /// Ends a rest: all counters 0, the idle pose, the sequence from its first step.
    Update wake();
    /// Makes a pose current and shows its next available frame (or starts blinking on
    /// sitting down); a pose without art shows the first fallback that exists.
    Update setPose(Pose pose, const QStringList &frames);
    /// Open eyes now, the first blink after kEyesOpenMs.
    Update startBlinking();
    /// A blink step: toggles the eyes while the owl still sits; nothing otherwise.
    Update blinkFired();
    /// Wakes a sitting or sleeping owl; none when it was not resting.
    std::optional<Update> wakeIfResting();
    /// A touch: inactivity and the current step start over, the pose from its first frame.
    void interactedWith();
    /// Sits down as if left alone for sitAfter seconds; none when already sitting.
    std::optional<Update> sitDown(const Settings &settings);
    /// Falls asleep as if left alone for sleepAfter seconds; none when already asleep.
    std::optional<Update> fallAsleep(const Settings &settings);
    /// A direct pose (happy, walk): a touch, then the pose's first frame until the next tick.
    Update showMove(Move move);
    /// The sequence starts over from its first step, and the next tick chooses the pose afresh.
    void restartSequence();

    Pose pose() const { return m_pose; }
    qint64 stepIndex() const { return m_stepIndex; }
    /// Moves to a step (the caller keeps it a valid index).
    void setStepIndex(qint64 index) { m_stepIndex = index; }
    qint64 secondsInStep() const { return m_secondsInStep; }
    qint64 inactivitySeconds() const { return m_inactivitySeconds; }
    qint64 sleepSeconds() const { return m_sleepSeconds; }
    qint64 frameIndex() const { return m_frameIndex; }
    bool eyesClosed() const { return m_eyesClosed; }

    /// The art shown in place of a pose that has none, in order of preference.
    static const QStringList &fallbackFrames();
    static const QStringList &sleepFrames();
    static const QStringList &sitFrames();

    /// A sleep ends on the tick at which it has lasted this many seconds.
    static constexpr qint64 kWakeAfterSleepSeconds = 1800;
    /// How long the sitting owl's eyes stay open, and closed, in milliseconds.
    static constexpr int kEyesOpenMs = 2000;
    static constexpr int kEyesClosedMs = 500;

private:
    std::optional<Update> restNow(Pose pose, const QStringList &frames, qint64 inactivity);

    AvailableFrames m_available;
    Pose m_pose = Pose::None;
    qint64 m_stepIndex = 0;
    qint64 m_secondsInStep = 0;
    qint64 m_inactivitySeconds = 0;
    qint64 m_sleepSeconds = 0;
    qint64 m_frameIndex = 0;
    bool m_eyesClosed = false;
};
