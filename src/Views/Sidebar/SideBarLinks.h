#pragma once

#include <QRectF>
#include <QString>

#include <optional>

// What the side bar needs of windows that other parts of the program own: the tray, the remote
// configuration's update state, the new-user guide, the open-at-login prompt and the new-version window.
// Each does nothing until its owner plugs in.
class SideBarLinks
{
public:
    virtual ~SideBarLinks() = default;

    // An update to a new version is forced.
    virtual bool isUpdateForced() const { return false; }
    // The tray icon's frame (y-up): a click on it does not hide the side bar. None without a tray.
    virtual std::optional<QRectF> statusItemFrame() const { return std::nullopt; }
    virtual void showNewUserGuideWindow() {}
    // Shows the open-at-login prompt when it is due.
    virtual void showBootUpPromptIfDue() {}
    // Shakes the new-version window when it is open.
    virtual void shakeUpgradeWindow() {}
    // Ends the program.
    virtual void quit();
    // Tells the user that the side bar's hot key could not be registered (the text says why).
    virtual void reportHotKeyProblem(const QString &message) { Q_UNUSED(message); }
    // Opens the invite window, or brings it to front.
    virtual void showInviteWindow() {}
};
