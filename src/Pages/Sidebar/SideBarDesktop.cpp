/*
 * Finds the screen rectangle that the panel's frame lies on; no panel and no matching screen both
 * give an empty QRectF.
 */
#include "Pages/Sidebar/SideBarDesktop.h"

#include "Pages/Sidebar/SideBarGeometry.h"
#include "Pages/Sidebar/SideBarWindow.h"

QRectF SideBarDesktop::screenOf(const SideBarWindow *panel) const
{
    if (!panel)
        return {};
    return SideBarGeometry::screenOf(panel->frame(), screenFrames()).value_or(QRectF());
}
