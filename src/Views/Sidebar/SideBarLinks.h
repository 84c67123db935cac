#pragma once

#include <QRectF>
#include <QString>

#include <optional>

// What the side bar needs of windows that other parts of the program own: the tray, the remote
// configuration's update state, the new-user guide, the open-at-login prompt, the new-version window, and
// the windows the more menu leads to. Each does nothing until its owner plugs in; the more menu shows an
// entry only once its window is there (has...).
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
    virtual bool hasInviteWindow() const { return false; }
    // Opens the settings window at its first page, or brings it to front; `source` tells where from.
    virtual void showSettingsWindow(const QString &source) { Q_UNUSED(source); }
    virtual bool hasSettingsWindow() const { return false; }
    // Asks the user for a rating now.
    virtual void showRatingPrompt() {}
    virtual bool hasRatingPrompt() const { return false; }
};
