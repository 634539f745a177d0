/*
 * Extends the count when a press follows the last closely in time and place.
 */
#include "core/behaviour/clickcounter.h"

int ClickCounter::press(quint64 timestampMs, QPoint globalPosition, int intervalMs, int maxDistance)
{
    // Testing the order first keeps the unsigned subtraction from wrapping when timestamps go
    // backwards.
    const bool continues = m_last && timestampMs >= *m_last && timestampMs - *m_last <= quint64(qMax(0, intervalMs))
                           && (globalPosition - m_lastPosition).manhattanLength() <= maxDistance;
    m_count = continues ? m_count + 1 : 1;
    m_last = timestampMs;
    m_lastPosition = globalPosition;
    return m_count;
}
