#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// The managers and windows of later subsystems that start-up and the context reach (quick ask, text tools,
// user data, sign-in window, status item, main window, new-version window, side bar, guides). Each
// subsystem overrides what it owns; until then these do nothing visible.
class ShellManagers
{
public:
    virtual ~ShellManagers() = default;

    virtual void startTextTools() {}
    virtual void startQuickAsk() {}
    virtual void startUserDataObserving() {}
    virtual void setUpStatusItem() {}

    virtual void showSignInWindow() {}
    virtual void closeSignInWindow() {}
    virtual void showAccessibilityGuide() {}

    // Quick ask: open the panel with a search text, or run a built-in prompt, at a rectangle (y up).
    virtual void openQuickAsk(const QRectF &rect, const QString &search)
    {
        Q_UNUSED(rect)
        Q_UNUSED(search)
    }
    virtual void runPromptByKey(const QRectF &rect, const QString &id, const QString &content)
    {
        Q_UNUSED(rect)
        Q_UNUSED(id)
        Q_UNUSED(content)
    }

    // Reopen (second launch without URL, tray click).
    virtual bool isUpdateForced() { return false; }
    virtual void shakeUpgradeWindow() {}
    // Brings the main window forward; false when there is none.
    virtual bool raiseMainWindow() { return false; }
    virtual void setHomeWindowOpenFromDock() {}

    // The side bar (the launcher icon and the side-bar panel): made and started once the status item exists;
    // brought up for a chat; hidden at once with the rest of the interface (unpinned, both panels
    // transparent). Whether it is shown, and the frame (y up) of its panel's screen (none before set-up).
    virtual void setUpSideBar() {}
    virtual void presentSideBar() {}
    virtual void hideSideBarAtOnce() {}
    virtual bool isSideBarShown() const { return false; }
    virtual std::optional<QRectF> sideBarScreen() const { return std::nullopt; }

    // What the side bar asks of others: the status item's frame (y up; none without a tray), the new-user
    // guide, the open-at-login prompt when it is due.
    virtual std::optional<QRectF> statusItemFrame() const { return std::nullopt; }
    virtual void showNewUserGuideWindow() {}
    virtual void showBootUpPromptIfDue() {}

    // Closes every window whose identifier is not in `keep` (the status item's own excepted).
    virtual void closeWindowsExcept(const QStringList &keep) { Q_UNUSED(keep) }
    // Clears the selected and the default bot, and the main window's list selections.
    virtual void resetSelections() {}
    // Signs out of the identity platform (Google sign-in).
    virtual void identitySignOut() {}
};
