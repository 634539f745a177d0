#include "core/behaviour/petpresence.h"

bool PetPresence::setTuckedAway(bool tuckedAway)
{
    if (tuckedAway == m_tuckedAway)
        return false;
    m_tuckedAway = tuckedAway;
    update();
    return true;
}

void PetPresence::setSteppedAside(bool aside)
{
    m_steppedAside = aside;
    update();
}

void PetPresence::update()
{
    const bool away = m_tuckedAway || m_steppedAside;
    if (away == m_away || !m_moves.ready())
        return;
    m_away = away;
    if (away)
        m_moves.goAway();
    else
        m_moves.comeBack();
}
