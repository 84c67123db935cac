/*
 * Finds the screen that a panel overlaps most, with a zero rectangle for no match.
 */
#include "Views/Sidebar/SideBarDesktop.h"

#include "Views/Sidebar/SideBarGeometry.h"
#include "Views/Sidebar/SideBarWindow.h"

QRectF SideBarDesktop::screenOf(const SideBarWindow *panel) const
{
    if (!panel)
        return {};
    return SideBarGeometry::screenOf(panel->frame(), screenFrames()).value_or(QRectF());
}
