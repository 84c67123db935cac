/*
 * Keeps an optional flag and signals only changes; no value and false count as different.
 */
#include "Widgets/Windows/CustomMenuMode.h"

void CustomMenuMode::setIsShowMenu(std::optional<bool> shown)
{
    if (shown == m_isShowMenu)
        return;
    m_isShowMenu = shown;
    Q_EMIT isShowMenuChanged();
}
