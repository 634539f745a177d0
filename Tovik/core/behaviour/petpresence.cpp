/*
 * Folds two independent wishes into one on-screen state and moves the owl only when that state
 * flips.
 */
#include "core/behaviour/petpresence.h"

bool PetPresence::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return false;
    m_hidden = hidden;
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
    const bool away = m_hidden || m_steppedAside;
    // While not ready, m_offScreen stays unchanged, so a later update() still acts.
    if (away == m_offScreen || !m_moves.ready())
        return;
    m_offScreen = away;
    if (away)
        m_moves.leaveScreen();
    else
        m_moves.returnToScreen();
}
