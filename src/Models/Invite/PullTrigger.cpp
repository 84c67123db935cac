#include "Models/Invite/PullTrigger.h"

void PullTrigger::frameChanged(qreal middle, qreal bottom)
{
    const Zone zone = middle > threshold ? Zone::arming : bottom < threshold ? Zone::firing : Zone::none;
    if (zone == m_zone)
        return;
    // Each zone acts when it is entered, so one pull arms once and fires once.
    m_zone = zone;
    if (zone == Zone::arming && !m_needRefresh) {
        m_needRefresh = true;
        Q_EMIT needRefreshChanged(true);
    } else if (zone == Zone::firing && m_needRefresh) {
        m_needRefresh = false;
        Q_EMIT needRefreshChanged(false);
        Q_EMIT refresh();
    }
}
