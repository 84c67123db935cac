#pragma once

#include "App/Login/ImportLoginInfo.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class AIDataContact;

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

    // The invite panel: opened, or the open one brought forward.
    virtual void showInviteWindow() {}
    // Opens the sign-in window with the request (the default one when none), or brings the open one
    // forward, dropping the request; closes it when it is open.
    virtual void showSignInWindow(const std::optional<ImportLoginInfo> &request) { Q_UNUSED(request) }
    virtual void closeSignInWindow() {}
    virtual void showAccessibilityGuide() {}

    // The side bar's flag that keeps it from sliding out (set while a picker or capture of the side bar is
    // up).
    virtual void setProhibitionClose(bool value) { Q_UNUSED(value) }

    // The screen-area capture: whether the program has one, and starting it for a chat partner's input in
    // the side bar or the main window, to which the captured picture is attached. The capture clears the
    // side bar's close prohibition when it ends.
    virtual bool hasScreenAreaCapture() const { return false; }
    virtual void startScreenAreaCapture(AIDataContact *contact, bool sideBar)
    {
        Q_UNUSED(contact)
        Q_UNUSED(sideBar)
    }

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

    // Reopen (second launch without URL, tray click) and the app manager: a forced update keeps every
    // window away and shakes the new-version window when it is open.
    virtual bool isUpdateForced() { return false; }
    virtual void shakeUpgradeWindow() {}
    // Brings the main window forward; false when there is none.
    virtual bool raiseMainWindow() { return false; }
    virtual void setHomeWindowOpenFromDock() {}

    // The main window: shown (made first when there is none), ordered out, its frame (Qt's screen
    // coordinates; none without a main window) and moved keeping its size.
    virtual void showMainWindow() {}
    virtual void hideMainWindow() {}
    virtual std::optional<QRect> mainWindowFrame() { return std::nullopt; }
    virtual void moveMainWindow(const QPoint &topLeft) { Q_UNUSED(topLeft) }
    // Selects the current user's first group chat on the chats tab, when the user has one.
    virtual void selectFirstGroupChat() {}
    // Brings the program to the front.
    virtual void activateApplication() {}

    // The guides: the new-user guide (in place of the main window and the side bar until it is finished),
    // the what's-new window, the open-at-login prompt when it is due (after each hide of the side bar), and
    // the browser extension's entry (the extension asked for its state; its guide when it is not enabled).
    virtual void showNewUserGuideWindow() {}
    virtual void showWhatsNewGuideWindow() {}
    virtual void showBootUpPromptIfDue() {}
    virtual void openSafariExtension(bool fromSideBar) { Q_UNUSED(fromSideBar) }

    // Closes every window whose identifier is not in `keep` (the status item's own excepted).
    virtual void closeWindowsExcept(const QStringList &keep) { Q_UNUSED(keep) }
    // Clears the selected and the default bot, and the main window's list selections.
    virtual void resetSelections() {}
    // Signs out of the identity platform (Google sign-in).
    virtual void identitySignOut() {}
};
