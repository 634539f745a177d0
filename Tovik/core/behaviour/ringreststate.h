#pragma once

#include <QLatin1String>
#include <QString>

// Whether the owl rests now, as the ring menu needs it: its Sit pair applies only while the
// owl does not sit, its Sleep pair only while it is not asleep.
struct RingRestState {
    bool sitting = false;
    bool sleeping = false;

    /// Whether the ring action titled `title` applies: "Sit" unless sitting, "Sleep" unless
    /// asleep, every other always.
    bool allows(const QString &title) const
    {
        if (title == QLatin1String("Sit"))
            return !sitting;
        if (title == QLatin1String("Sleep"))
            return !sleeping;
        return true;
    }

    friend bool operator==(const RingRestState &, const RingRestState &) = default;
};
