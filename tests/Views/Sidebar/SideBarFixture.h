#pragma once

#include "FakeSideBarDesktop.h"
#include "ManualScheduler.h"
#include "Views/Sidebar/IconManager.h"
#include "Views/Sidebar/OrbelManager.h"
#include "SideBarSurroundings.h"

// The two side-bar managers on a fake desktop (one 1920 by 1080 screen unless a test says otherwise), in
// surroundings that let the side bar open, with time that moves only when the test advances it.
struct SideBarFixture : SideBarSurroundings
{
    FakeSideBarDesktop desktop;
    RecordingSideBarLinks links;
    ManualScheduler scheduler;
    std::unique_ptr<IconManager> icon;
    std::unique_ptr<OrbelManager> orbel;

    // Makes the managers from the screens and settings as they are now.
    void make()
    {
        icon = std::make_unique<IconManager>(context, status, desktop, links, scheduler);
        orbel = std::make_unique<OrbelManager>(context, desktop, links, scheduler);
        icon->setSideBar(orbel.get());
        orbel->setIconManager(icon.get());
    }

    // Makes them (unless made) and starts them as the app manager does, and lets the first turn of the main
    // loop pass.
    void start()
    {
        if (!icon)
            make();
        icon->createIconWindow();
        icon->startObserving();
        orbel->setUp();
        scheduler.advance(0);
    }

    FakeSideBarWindow &sideBarPanel() { return *desktop.sideBarPanel; }
    FakeSideBarWindow &iconPanel() { return *desktop.iconPanel; }

    // The pointer moves to `at`, seen by the global monitor.
    void moveMouse(const QPointF &at)
    {
        desktop.mouse = at;
        desktop.global.send(MouseMonitor::MouseMoved, at);
    }

    // Opens the side bar at the right edge of the first screen and lets the slide finish.
    void showSideBar()
    {
        orbel->show(desktop.screens.first(), true);
        scheduler.advance(OrbelManager::slideMs);
    }
};
