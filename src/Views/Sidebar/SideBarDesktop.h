#pragma once

#include "Views/Sidebar/SideBarGeometry.h"
#include "Views/Sidebar/SideBarWindow.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <memory>

class IconManager;
class MouseMonitor;
class OrbelManager;
class PinViewModel;
class SideBarWindow;

// The desktop as the side bar's managers see it, in the y-up screen space: the screens, the pointer, the
// two mouse monitors and the two panels. Tests hand in a fake, so the managers run without a display.
class SideBarDesktop
{
public:
    virtual ~SideBarDesktop() = default;

    // The screens' frames in the system's order.
    virtual QList<QRectF> screenFrames() const = 0;
    virtual QPointF mouseLocation() const = 0;
    // Whether the program places its own windows (false on Wayland, where the compositor does): without
    // it there is no launcher icon, no pin and no dragging, and the side bar is an ordinary window.
    virtual bool placesWindows() const { return true; }

    // The frame of the screen the panel is on (the one it overlaps most); the zero rectangle for no panel or
    // a panel on no screen.
    QRectF screenOf(const SideBarWindow *panel) const
    {
        if (!panel)
            return {};
        return SideBarGeometry::screenOf(panel->frame(), screenFrames()).value_or(QRectF());
    }

    // Whether one of this program's own panels besides the side bar's (the text toolbar, a popover) is on
    // screen over `frame`: the launcher icon does not raise itself above it.
    virtual bool ownPanelOver(const QRectF &frame) const = 0;

    // Mouse events over other programs' windows, and over this program's own.
    virtual MouseMonitor &globalMonitor() = 0;
    virtual MouseMonitor &localMonitor() = 0;

    // The side-bar panel and the launcher icon's panel, each made once at `frame`, transparent and not
    // yet in front.
    virtual std::unique_ptr<SideBarWindow> makeSideBarPanel(OrbelManager &manager, const QRectF &frame) = 0;
    virtual std::unique_ptr<SideBarWindow> makeIconPanel(IconManager &manager, const QRectF &frame) = 0;
    // The pin's window over the side bar's top edge, made once at `frame`, transparent and not yet in front;
    // none where windows cannot be see-through (no compositor): the side bar's top bar then holds the pin.
    virtual std::unique_ptr<SideBarWindow> makePinPanel(PinViewModel &model, const QRectF &frame) = 0;
};
