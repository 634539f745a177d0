#include "core/geometry/fullscreenrule.h"

namespace FullscreenRule {

bool stepsAside(const QRect &area, const QRect &owlScreen)
{
    if (area.isEmpty() || owlScreen.isEmpty())
        return false;
    if (area.contains(owlScreen.center()))
        return true;
    // A window spread over several screens may miss this one's centre and still cover it.
    const QRect shared = area.intersected(owlScreen);
    const qint64 covered = qint64(shared.width()) * shared.height();
    return 2 * covered >= qint64(owlScreen.width()) * owlScreen.height();
}

} // namespace FullscreenRule
