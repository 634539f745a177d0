#pragma once

#include <QPoint>
#include <QtGlobal>

#include <optional>

// Counts successive presses the way the desktop counts double and triple clicks: a press
// within the double-click interval and distance of the previous one adds one to the count.
class ClickCounter {
public:
    /// Registers a press and answers its click count (1 for a single press).
    int press(quint64 timestampMs, QPoint globalPosition, int intervalMs, int maxDistance);
    /// Forgets earlier presses, so the next press counts 1.
    void reset() { m_last.reset(); }

private:
    std::optional<quint64> m_last;
    QPoint m_lastPosition;
    int m_count = 0;
};
