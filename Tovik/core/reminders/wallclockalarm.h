#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>

// Rings once at a time of the wall clock, not after a span of time: a machine suspended past
// that time rings as it wakes, and a clock set forward past it rings at once. Also rings (early)
// when the clock is set, so that its owner looks at the time again and arms anew. Armed, it
// wakes the process at no other time.
class WallClockAlarm : public QObject {
    Q_OBJECT
public:
    /// The system's alarm: on Linux a real-time timerfd, elsewhere a timer re-checked hourly.
    static std::unique_ptr<WallClockAlarm> create(QObject *parent = nullptr);
    ~WallClockAlarm() override = default;

    /// Rings at `at` (at once when that has passed), replacing any earlier arming.
    virtual void arm(const QDateTime &at) = 0;
    /// Rings no more until armed again.
    virtual void disarm() = 0;

Q_SIGNALS:
    /// The armed time came, or the clock was set: look at the time again.
    void rang();

protected:
    using QObject::QObject;
};
