#pragma once

// Whether the owl rests now, as the ring menu needs it: its Sit pair applies only while the
// owl does not sit, its Sleep pair only while it is not asleep.
struct RingRestState {
    bool sitting = false;
    bool sleeping = false;

    friend bool operator==(const RingRestState &, const RingRestState &) = default;
};
