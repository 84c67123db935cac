#pragma once

#include <QtGlobal>

// What the app manager asks of the floating launcher icon's manager. The side-bar subsystem subclasses it
// and hands its manager to AppManager; this base does nothing.
class IconManagerLink
{
public:
    virtual ~IconManagerLink() = default;

    // Makes the icon panel ("iconBar") once.
    virtual void createIconWindow() {}
    // Starts following the mouse, the screens and the side bar.
    virtual void startObserving() {}
    // Brings up the side bar for text handed over from another window.
    virtual void presentSideBar() {}
    // 0 hides the icon panel at once.
    virtual void setIconWindowAlpha(qreal alpha) { Q_UNUSED(alpha) }
};
