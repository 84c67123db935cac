#pragma once

#include "Views/Sidebar/SideBarDesktop.h"

#include <QSize>

#include <functional>

class QWidget;

// The side bar's desktop on Qt: the screens and pointer through QScreen and QCursor converted by
// ScreenSpace, the global and local mouse monitors, and the two real panels. The side-bar panel
// ("orbelBar") is a managed tool window that takes the keyboard when shown, stays above and on every
// desktop, and is dragged and resized by its background. The icon panel ("iconBar") bypasses the window
// manager (it stands partly beyond the screen edge), never takes the keyboard, is dragged by the icon, and
// takes clicks only where the icon shows. The pin's panel ("pinWindow") is like the icon's, over the side
// bar's top edge, taking clicks only on the pin; it needs a compositor (it is see-through). Where the
// compositor places the windows (Wayland) the side bar is an ordinary window and neither the icon's nor the
// pin's panel is made.
class QtSideBarDesktop : public SideBarDesktop
{
public:
    // Makes the side bar's root view when the panel is made (none: an empty panel).
    using ContentMaker = std::function<QWidget *(OrbelManager &manager)>;
    void setSideBarContent(ContentMaker make) { m_sideBarContent = std::move(make); }
    // Where the compositor places the windows: the side bar's size the user chose, kept between runs.
    struct SizeMemory
    {
        std::function<QSize()> read;
        std::function<void(const QSize &)> write;
    };
    void setSizeMemory(SizeMemory memory) { m_sizeMemory = std::move(memory); }

    QList<QRectF> screenFrames() const override;
    QPointF mouseLocation() const override;
    bool placesWindows() const override;
    MouseMonitor &globalMonitor() override;
    MouseMonitor &localMonitor() override;
    std::unique_ptr<SideBarWindow> makeSideBarPanel(OrbelManager &manager, const QRectF &frame) override;
    std::unique_ptr<SideBarWindow> makeIconPanel(IconManager &manager, const QRectF &frame) override;
    std::unique_ptr<SideBarWindow> makePinPanel(PinViewModel &model, const QRectF &frame) override;

private:
    std::unique_ptr<SideBarWindow> makeOrdinarySideBar(OrbelManager &manager, const QRectF &frame);

    ContentMaker m_sideBarContent;
    SizeMemory m_sizeMemory;
};
